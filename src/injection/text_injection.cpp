#include "injection/text_injection.h"

#include <algorithm>
#include <utility>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/capture/clipboard_payloads.h"
#include "injection/key_operations.h"
#include "injection/paste_and_restore.h"
#include "injection/saved_clipboard.h"
#include "desktop/foreground/foreground_queries.h"
#include "utils/log.h"

namespace tavrelo::clipboard {

namespace {

using std::chrono::milliseconds;

constexpr std::string_view kTextTarget = "tavrelo_lib::clipboard::inject_text";
constexpr std::string_view kHtmlTarget = "tavrelo_lib::clipboard::inject_html";
constexpr int kTextWriteAttempts = 4;
constexpr milliseconds kFirstBackoff{15};
constexpr milliseconds kMaxBackoff{120};
constexpr milliseconds kReadRetryDelay{25};

// Four writes with a doubling wait after each failure (15, 30, 60, 120 ms).
bool write_with_backoff(OwnPaste& paste, KeySender& keys) {
  milliseconds backoff = kFirstBackoff;
  for (int attempt = 0; attempt < kTextWriteAttempts; ++attempt) {
    if (paste.write()) return true;
    keys.wait(backoff);
    backoff = std::min(backoff * 2, kMaxBackoff);
  }
  return false;
}

void type_instead(KeySender& keys, std::string_view text) {
  (void)keys.release_held_modifiers();
  keys.type_text(text);
  keys.release_all_modifier_keys();
}

// The Unicode White_Space characters.
bool is_white_space(char32_t ch) {
  return (ch >= 0x09 && ch <= 0x0D) || ch == 0x20 || ch == 0x85 || ch == 0xA0 || ch == 0x1680 ||
         (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F ||
         ch == 0x3000;
}

// The white-space character that starts at `pos`, with its length; none for anything else.
std::size_t white_space_length_at(std::string_view text, std::size_t pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
  if (length == 0 || pos + length > text.size()) return 0;
  char32_t ch = length == 1 ? byte : byte & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i)
    ch = (ch << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  return is_white_space(ch) ? length : 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t length = white_space_length_at(text, begin);
    if (length == 0) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    if (white_space_length_at(text, start) != end - start) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

void inject_text(InjectionContext& context, std::string_view text) {
  ScopedCaptureFlag active(injection_active());
  KeySender& keys = context.keys;
  OwnPaste paste(context, text_fill(std::string(text)), OwnPaste::Keep::text);
  if (paste.types_instead()) {
    type_instead(keys, text);
    return;
  }

  if (!write_with_backoff(paste, keys)) {
    log::warn(kTextTarget, "inject_text: clipboard write failed, using SendInput fallback");
    type_instead(keys, text);
    return;
  }

  keys.pace(milliseconds(15));
  (void)keys.release_held_modifiers();
  keys.pace(milliseconds(10));
  if (!paste.send_paste_keys(milliseconds(5))) {
    log::warn(kTextTarget, "inject_text: another program kept replacing the clipboard, typing instead");
    type_instead(keys, text);
    return;
  }
  keys.release_all_modifier_keys();
  paste.restore_later();
}

void inject_html(InjectionContext& context, std::string_view html) {
  const std::string_view fragment = trim_white_space(html);
  if (fragment.empty()) return;
  const auto format = context.clipboard.register_format(platform::clipboard_format::kHtmlName);
  if (!format.ok()) {
    log::error(kHtmlTarget, "[CLIPBOARD] inject_html: Failed to register HTML Format");
    return;
  }
  const std::string payload = build_cf_html(fragment);

  ScopedCaptureFlag active(injection_active());
  platform::Bytes data(payload.begin(), payload.end());
  data.push_back(0);
  OwnPaste paste(context, format_fill(*format, std::move(data)), OwnPaste::Keep::text_and_image);
  if (!paste.write()) {
    log::warn(kHtmlTarget, "[CLIPBOARD] inject_html: OpenClipboard failed");
    return;
  }
  if (!paste_and_restore(paste, context.keys, milliseconds(10), milliseconds(2)))
    log::warn(kHtmlTarget, "[CLIPBOARD] inject_html: another program kept replacing the clipboard");
}

void inject_text_with_caret(InjectionContext& context, std::string_view text, std::int32_t offset) {
  inject_text(context, text);
  if (offset == 0) return;
  if (!move_caret_by_automation(context, offset)) move_caret_by_keys(context.keys, offset);
}

bool move_caret_by_automation(InjectionContext& context, std::int32_t offset) {
  if (offset == 0) return true;
  // Terminals get arrow keys: their text automation moves a caret the shell does not follow.
  const auto exe = services::window_process_name(context.windows, context.windows.foreground_window());
  if (services::is_terminal_app(exe.value_or(""))) return false;
  return context.automation.move_caret(offset);
}

std::optional<std::string> read_clipboard_text_with_retry(platform::Clipboard& clipboard, Clock& clock) {
  for (int attempt = 0; attempt < kClipboardReadAttempts; ++attempt) {
    if (attempt > 0) clock.sleep_for(kReadRetryDelay);
    if (auto text = read_text_or_none(clipboard)) return text;
  }
  return std::nullopt;
}

}  // namespace tavrelo::clipboard
