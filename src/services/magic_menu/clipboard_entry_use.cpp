#include "services/magic_menu/clipboard_entry_use.h"

#include "clipboard/history/content_types.h"
#include "clipboard/history/entry_by_id.h"
#include "clipboard/history/entry_reuse.h"
#include "clipboard/capture/own_write.h"
#include "services/magic_menu/clipboard_entry_touch.h"
#include "services/magic_menu/insertion.h"
#include "services/magic_menu/menu_clipboard.h"
#include "utils/log.h"
#include "variable/template/evaluator.h"

namespace tavrelo::magic_menu {

namespace {

constexpr std::string_view kClipboardEntryUseLogTarget = "tavrelo_lib::services::clipboard_menu";

bool is_image(const clipboard::ClipboardEntry& entry) {
  return entry.content_type == clipboard::kImageType;
}

// The content as written when it cannot be evaluated (too long, not UTF-8, a NUL byte).
variable::EvaluationResult evaluated_content(std::string_view content) {
  auto evaluated = variable::evaluate_outside_text(content);
  if (evaluated.ok()) return std::move(evaluated).value();
  return variable::EvaluationResult{std::string(content), std::nullopt};
}

snippets::Snippet entry_snippet(const clipboard::ClipboardEntry& entry, std::string text) {
  snippets::Snippet snippet;
  snippet.uuid = std::string(kClipboardEntryUuidPrefix) + std::to_string(entry.id);
  snippet.name = std::string(kClipboardEntrySnippetName);
  snippet.snippet = std::move(text);
  snippet.created_at = entry.created_at;
  snippet.modified_at = entry.created_at;
  snippet.content_type = is_image(entry) ? snippets::ContentType::Image : snippets::ContentType::Text;
  snippet.image_data = entry.image_data;
  return snippet;
}

}  // namespace

Result<clipboard::ClipboardEntry> find_clipboard_entry(std::int64_t id) {
  TAVRELO_ASSIGN_OR_RETURN(std::vector<clipboard::ClipboardEntry> found,
                           clipboard::get_clipboard_entry_by_id(id));
  if (found.empty()) return Error(std::string(kClipboardEntryNotFound));
  return std::move(found.front());
}

trigger::SubstitutionRequest clipboard_entry_request(const clipboard::ClipboardEntry& entry) {
  // An image's text is never injected: it is not worth evaluating.
  variable::EvaluationResult text = is_image(entry) ? variable::EvaluationResult{entry.content, std::nullopt}
                                                    : evaluated_content(entry.content);
  trigger::SubstitutionRequest request =
      menu_substitution_request(entry_snippet(entry, std::move(text.text)));
  request.literal_text = true;
  request.caret_offset = text.cursor_offset;
  return request;
}

void record_clipboard_entry_use(std::int64_t id) {
  if (Status touched = touch_clipboard_entry(id); !touched)
    log::warn(kClipboardEntryUseLogTarget,
              "[CLIPBOARD] Could not refresh the time of a history entry: " + touched.error_text());
  if (Status reused = clipboard::paste_clipboard_entry(id); !reused)
    log::warn(kClipboardEntryUseLogTarget,
              "[CLIPBOARD] Could not count the reuse of a history entry: " + reused.error_text());
}

void copy_clipboard_entry_to_clipboard(const clipboard::ClipboardEntry& entry,
                                       platform::Clipboard& clipboard) {
  record_clipboard_entry_use(entry.id);
  if (is_image(entry)) {
    if (entry.image_data) (void)copy_image_data_to_clipboard(clipboard, *entry.image_data, std::nullopt);
    return;
  }
  (void)clipboard::write_own_content(clipboard, clipboard::text_fill(evaluated_content(entry.content).text));
}

}  // namespace tavrelo::magic_menu
