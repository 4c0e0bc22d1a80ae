#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// get_snippet_by_uuid, get_snippet_detail, get_snippets, get_snippet_summaries and
// get_snippet_summaries_paginated.
void register_snippet_read_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
