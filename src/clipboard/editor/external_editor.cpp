#include "clipboard/editor/external_editor.h"

#include <filesystem>
#include <system_error>

#include "clipboard/history/content_types.h"
#include "clipboard/editor/editor_entry.h"
#include "clipboard/editor/editor_files.h"
#include "clipboard/editor/editor_watch.h"
#include "clipboard/history/history_events.h"
#include "utils/json.h"

namespace tavrelo::clipboard {

Status open_clipboard_in_editor(std::int64_t id, const EditorDesktop& desktop,
                                const EditorWatchTiming& timing) {
  TAVRELO_ASSIGN_OR_RETURN(const EditableEntry entry, read_editable_entry(id));
  TAVRELO_ASSIGN_OR_RETURN(
      const std::filesystem::path file,
      write_editor_file(desktop.folders, editor_file_name(id, entry.content_type), entry.file_bytes));
  if (auto opened = desktop.opener.edit(file); !opened) {
    // No watch will remove it, and it may hold a decrypted secret.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return opened;
  }
  start_editor_watch({file, id, entry.content_type == kImageType}, timing);
  return {};
}

void broadcast_clipboard_updated(std::int64_t id) {
  emit_clipboard_event(kClipboardUpdatedEvent, Json(id));
}

}  // namespace tavrelo::clipboard
