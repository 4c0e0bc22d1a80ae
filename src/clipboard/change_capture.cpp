#include "clipboard/change_capture.h"

#include "clipboard/capture_flags.h"
#include "clipboard/capture_policy.h"
#include "clipboard/clipboard_reading.h"
#include "clipboard/content_types.h"
#include "clipboard/history_events.h"
#include "clipboard/history_store.h"
#include "database/preference_store.h"
#include "platform/clipboard_access.h"
#include "sensitive_detector/detector.h"
#include "services/foreground/foreground_queries.h"
#include "utils/log.h"
#include "utils/sha256.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kTarget = "tavrelo_lib::clipboard::event_handlers";

void store(NewClipboardEntry entry, std::string_view failure_message, bool log_failure) {
  auto stored = add_clipboard_entry(entry);
  if (!stored && log_failure) log::error(kTarget, std::string(failure_message) + ": " + stored.error_text());
}

}  // namespace

bool clipboard_history_enabled() {
  auto value = database::fetch_preference(kHistoryEnabledPreference);
  return !(value.ok() && *value == "false");
}

bool ChangeCapture::is_own_change() {
  return capture_suppressed() || is_own_clipboard_write(clipboard_.sequence_number());
}

std::optional<AppSource> ChangeCapture::recorded_source() {
  AppSource source = clipboard_source_app(clipboard_, windows_);
  if (is_app_ignored_by_cleanup_policy(source.app_name,
                                       [this] { return services::foreground_window_title(windows_); }))
    return std::nullopt;
  return source;
}

void ChangeCapture::process_change() {
  if (is_own_change()) return;
  clear_clipboard_page_cache();
  if (!clipboard_history_enabled()) return;
  const auto source = recorded_source();
  if (!source) return;
  if (!capture_text(*source, Path::events)) capture_image(*source, Path::events);
}

void ChangeCapture::poll_once() {
  if (is_own_change() || !clipboard_history_enabled()) return;
  const auto source = recorded_source();
  if (!source) return;
  if (!capture_text(*source, Path::polling)) capture_image(*source, Path::polling);
}

bool ChangeCapture::capture_text(const AppSource& source, Path path) {
  auto text = read_clipboard_text_content(clipboard_);
  if (!text || text->empty()) return false;
  if (sensitive_detector::is_sensitive_text(*text)) {
    log::info(kTarget,
              path == Path::events
                  ? "[CLIPBOARD] Sensitive content detected; item rejected from history (content not logged)"
                  : "[CLIPBOARD] Sensitive content detected (polling); item rejected from history (content "
                    "not logged)");
    return true;
  }
  if (path == Path::polling) {
    std::string hash = sha256_hex(*text);
    if (hash == last_hash_) return true;
    last_hash_ = std::move(hash);
  }
  auto html = read_clipboard_html_fragment(clipboard_);
  std::string type(html ? kRichTextType : classify_clipboard_text(*text));
  store({std::move(*text), std::move(type), source.app_name, std::nullopt, std::move(html), source.app_path},
        "[CLIPBOARD] Failed to add text entry", path == Path::events);
  return true;
}

void ChangeCapture::capture_image(const AppSource& source, Path path) {
  auto image = platform::read_clipboard_image(clipboard_);
  if (!image) return;
  if (path == Path::polling) {
    std::string hash = sha256_hex(
        std::string_view(reinterpret_cast<const char*>(image->pixels.data()), image->pixels.size()));
    if (hash == last_hash_) return;
    last_hash_ = std::move(hash);
  }
  auto data = png_base64(*image);
  if (!data) return;
  store({std::string(kImageCopiedContent), std::string(kImageType), source.app_name, std::move(data),
         std::nullopt, source.app_path},
        "[CLIPBOARD] Failed to add image entry", path == Path::events);
}

}  // namespace tavrelo::clipboard
