#include "injection/image_injection.h"

#include <utility>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/capture/clipboard_payloads.h"
#include "injection/paste_and_restore.h"
#include "injection/saved_clipboard.h"
#include "clipboard/editor/temp_files.h"
#include "injection/text_injection.h"
#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "platform/unicode.h"
#include "desktop/foreground/foreground_queries.h"
#include "utils/base64.h"
#include "utils/log.h"

namespace tavrelo::clipboard {

namespace {

using std::chrono::milliseconds;

constexpr std::string_view kImageTarget = "tavrelo_lib::clipboard::inject_image";
constexpr std::string_view kFileTarget = "tavrelo_lib::clipboard::inject_file";
constexpr std::string_view kBundleTarget = "tavrelo_lib::clipboard::win32_clipboard";
constexpr int kImageWriteAttempts = 3;
constexpr milliseconds kImageRetryDelay{15};

// A terminal cannot paste an image: it gets the path of a temporary copy typed instead. False
// when the copy could not be written; the image is then pasted as for any application.
bool inject_image_path(InjectionContext& context, std::string_view image) {
  auto file = write_temp_file_from_base64(context.folders, temp_image_file_name(image), base64_part(image));
  if (!file.ok()) return false;
  const std::string path = context.paths.quoted(file->string());
  log::info(kImageTarget, "[INJECT_IMAGE] Target is CLI / terminal app, injecting image path: " + path);
  inject_text(context, path);
  return true;
}

// Three writes, 15 ms after each failure.
bool write_with_retry(OwnPaste& paste, KeySender& keys) {
  for (int attempt = 0; attempt < kImageWriteAttempts; ++attempt) {
    if (paste.write()) return true;
    keys.wait(kImageRetryDelay);
  }
  return false;
}

}  // namespace

void inject_image(InjectionContext& context, std::string_view image) {
  ScopedCaptureFlag active(injection_active());
  if (services::is_foreground_terminal(context.windows) && inject_image_path(context, image)) return;

  auto bytes = base64_decode(base64_part(image));
  if (!bytes.ok()) {
    log::error(kImageTarget, "Failed to decode base64 image e=" + bytes.error_text());
    return;
  }
  auto decoded = platform::decode_image(*bytes);
  if (!decoded.ok()) {
    log::error(kImageTarget, "Failed to load image from memory e=" + decoded.error_text());
    return;
  }
  KeySender& keys = context.keys;
  OwnPaste paste(context, image_fill(context.clipboard, std::move(decoded).value()),
                 OwnPaste::Keep::text_and_image);
  if (!write_with_retry(paste, keys)) {
    log::error(kImageTarget, "Failed to set clipboard image after retries");
    return;
  }
  keys.wait(milliseconds(10));
  const auto released = keys.release_held_modifiers();
  const bool pasted = paste.send_paste_keys(milliseconds(2));
  keys.release_all_modifier_keys();
  keys.press_keys_down(released);
  if (!pasted) {
    log::error(kImageTarget, "Another program kept replacing the clipboard image");
    return;
  }
  paste.restore_later();
}

void inject_text_and_image(InjectionContext& context, std::string_view text, std::string_view image) {
  inject_text(context, text);
  context.keys.wait(milliseconds(150));
  inject_image(context, image);
}

void inject_file(InjectionContext& context, std::string_view path) {
  const std::string path_text = context.paths.plain(path);
  if (services::is_foreground_terminal(context.windows)) {
    const std::string quoted = context.paths.quoted(path);
    // The path is the user's data: the log gets its length only.
    log::info(kFileTarget, "[INJECT_FILE] Target is CLI / terminal app, injecting quoted path: (" +
                               std::to_string(quoted.size()) + " bytes)");
    inject_text(context, quoted);
    return;
  }
  platform::Bytes drop = build_file_drop(platform::utf8_to_utf16(path_text));
  ScopedCaptureFlag active(injection_active());
  OwnPaste paste(context, format_fill(platform::clipboard_format::kFileDrop, std::move(drop)),
                 OwnPaste::Keep::text_and_image);
  if (!paste.write()) {
    log::error(kFileTarget, "Failed to open clipboard for file drop");
    return;
  }
  if (!paste_and_restore(paste, context.keys, milliseconds(50), milliseconds(5)))
    log::error(kFileTarget, "Another program kept replacing the clipboard file drop");
}

bool copy_image_bundle_to_clipboard(platform::Clipboard& clipboard, const std::optional<std::string>& text,
                                    const platform::RgbaImage& image) {
  // A format the clipboard refuses is left out; only a clipboard that cannot be opened is reported.
  const ClipboardFill bundle = [&text, dib = build_dib24(image)](platform::ClipboardSession& session) {
    if (text)
      (void)session.set(platform::clipboard_format::kUnicodeText, platform::encode_unicode_text(*text));
    (void)session.set(platform::clipboard_format::kDib, dib);
    return Status{};
  };
  if (write_own_content(clipboard, bundle).outcome != OwnWrite::Outcome::busy) return true;
  log::warn(kBundleTarget, "[CLIPBOARD] copy_image_bundle_to_clipboard: OpenClipboard failed");
  return false;
}

}  // namespace tavrelo::clipboard
