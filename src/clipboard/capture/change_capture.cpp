#include "clipboard/capture/change_capture.h"

#include "clipboard/capture/capture_flags.h"
#include "clipboard/capture/capture_policy.h"
#include "clipboard/capture/clipboard_reading.h"
#include "clipboard/capture/taken_changes.h"
#include "clipboard/history/content_types.h"
#include "clipboard/history/history_events.h"
#include "clipboard/history/history_store.h"
#include "database/preference_store.h"
#include "desktop/foreground/foreground_queries.h"
#include "sensitive_detector/detector.h"
#include "utils/log.h"
#include "utils/sha256.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kCaptureTarget = "tavrelo_lib::clipboard::event_handlers";

void store(NewClipboardEntry entry, std::string_view failure_message, bool log_failure) {
  auto stored = add_clipboard_entry(entry);
  if (!stored && log_failure)
    log::error(kCaptureTarget, std::string(failure_message) + ": " + stored.error_text());
}

}  // namespace

bool clipboard_history_enabled() {
  auto value = database::fetch_preference(kHistoryEnabledPreference);
  return !(value.ok() && *value == "false");
}

std::optional<std::vector<ClipboardSnapshot>> ChangeCapture::take_changes(Path path) {
  // Our own writes and changes taken before are known by their number alone. The clipboard is
  // not opened for them: an application pasting our content right then would find it held and
  // paste nothing. A change that comes meanwhile brings its own update.
  if (!is_new_clipboard_change(clipboard_.sequence_number(), path == Path::events))
    return take_replaced_copies();
  auto session = clipboard_.open(0);
  if (!session.ok()) return std::nullopt;
  // Writes that hand copies over hold the clipboard while they do: none comes in meanwhile.
  std::vector<ClipboardSnapshot> copies = take_replaced_copies();
  const std::uint32_t sequence = clipboard_.sequence_number();
  // The polling path looks at the content at every cycle; the hash of what it stored last keeps
  // it from storing a content twice.
  const bool current =
      path == Path::events ? claim_clipboard_change(sequence) : !is_own_clipboard_write(sequence);
  if (current) copies.push_back(read_clipboard_snapshot(clipboard_, **session));
  return copies;
}

std::optional<AppSource> ChangeCapture::recorded_source(platform::WindowHandle owner) {
  AppSource source = clipboard_source_app(owner, windows_);
  if (is_app_ignored_by_cleanup_policy(source.app_name,
                                       [this] { return services::foreground_window_title(windows_); }))
    return std::nullopt;
  return source;
}

ChangeCapture::Outcome ChangeCapture::process_change() {
  auto copies = take_changes(Path::events);
  if (!copies) return Outcome::busy;
  for (const ClipboardSnapshot& copy : *copies) record(copy, Path::events);
  return Outcome::done;
}

void ChangeCapture::poll_once() {
  auto copies = take_changes(Path::polling);
  if (!copies) return;
  for (const ClipboardSnapshot& copy : *copies) record(copy, Path::polling);
}

void ChangeCapture::record_replaced_copies() {
  for (const ClipboardSnapshot& copy : take_replaced_copies()) record(copy, Path::events);
}

void ChangeCapture::record(const ClipboardSnapshot& copy, Path path) {
  if (path == Path::events) clear_clipboard_page_cache();
  if (!clipboard_history_enabled()) return;
  const auto source = recorded_source(copy.owner);
  if (!source) return;
  if (copy.text)
    capture_text(*source, copy, path);
  else if (copy.image)
    capture_image(*source, *copy.image, path);
}

void ChangeCapture::capture_text(const AppSource& source, const ClipboardSnapshot& copy, Path path) {
  const std::string& text = *copy.text;
  if (sensitive_detector::is_sensitive_text(text)) {
    log::info(kCaptureTarget,
              path == Path::events
                  ? "[CLIPBOARD] Sensitive content detected; item rejected from history (content not logged)"
                  : "[CLIPBOARD] Sensitive content detected (polling); item rejected from history (content "
                    "not logged)");
    return;
  }
  if (path == Path::polling) {
    std::string hash = sha256_hex(text);
    if (hash == last_hash_) return;
    last_hash_ = std::move(hash);
  }
  std::string type(copy.html ? kRichTextType : classify_clipboard_text(text));
  store({text, std::move(type), source.app_name, std::nullopt, copy.html, source.app_path},
        "[CLIPBOARD] Failed to add text entry", path == Path::events);
}

void ChangeCapture::capture_image(const AppSource& source, const platform::RgbaImage& image, Path path) {
  if (path == Path::polling) {
    std::string hash =
        sha256_hex(std::string_view(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size()));
    if (hash == last_hash_) return;
    last_hash_ = std::move(hash);
  }
  auto data = png_base64(image);
  if (!data) return;
  store({std::string(kImageCopiedContent), std::string(kImageType), source.app_name, std::move(data),
         std::nullopt, source.app_path},
        "[CLIPBOARD] Failed to add image entry", path == Path::events);
}

}  // namespace tavrelo::clipboard
