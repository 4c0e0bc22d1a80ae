#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// stage_attachment_bytes, save_attachment_file_cmd, copy_attachment_to_storage,
// delete_attachment_file, open_snippet_attachments_cmd and migrate_attachments_to_storage.
void register_attachment_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
