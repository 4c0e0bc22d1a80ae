#include "commands/clipboard/clipboard_editor_commands.h"

#include <cstdint>

#include "clipboard/editor/external_editor.h"
#include "desktop/files/desktop_files.h"
#include "utils/threads/runtime.h"

namespace tavrelo::commands {

namespace {

Result<Json> open_clipboard_in_editor(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t id, call.args.required<std::int64_t>("id"));
  TAVRELO_ASSIGN_OR_RETURN(files::DesktopFiles desktop, files::desktop_files());
  TAVRELO_TRY(clipboard::open_clipboard_in_editor(id, {*desktop.opener, *desktop.folders},
                                                  {runtime::process_runtime(), process_clock_handle()}));
  return Json(nullptr);
}

}  // namespace

void register_clipboard_editor_commands(CommandRegistry& registry) {
  registry.add("open_clipboard_in_editor", open_clipboard_in_editor);
}

}  // namespace tavrelo::commands
