#include "services/magic_menu/menu_clipboard.h"

#include "clipboard/capture/clipboard_payloads.h"
#include "injection/image_injection.h"
#include "clipboard/capture/own_write.h"
#include "clipboard/editor/temp_files.h"
#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "platform/unicode.h"
#include "utils/base64.h"

namespace tavrelo::magic_menu {

namespace {

Status written_or_failed(const clipboard::OwnWrite& write) {
  if (write.written()) return {};
  return Error(std::string(kClipboardWriteFailed));
}

std::u16string path_units(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return platform::utf8_to_utf16(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

}  // namespace

std::string evaluate_menu_text(std::string_view text, const variable::TemplateEvaluator& evaluator) {
  auto evaluated = evaluator.expand_snippet_text(text);
  return evaluated.ok() ? std::move(evaluated).value().text : std::string(text);
}

std::string evaluate_menu_text(std::string_view text) {
  const variable::TemplateEvaluator evaluator;
  return evaluate_menu_text(text, evaluator);
}

Status copy_image_data_to_clipboard(platform::Clipboard& clipboard, std::string_view value,
                                    const std::optional<std::string>& companion_text) {
  const auto bytes = base64_decode(clipboard::base64_part(value));
  if (!bytes.ok()) return Error(std::string(kInvalidImageData));
  const auto image = platform::decode_image(*bytes);
  if (!image.ok()) return Error(std::string(kInvalidImageData));
  if (!clipboard::copy_image_bundle_to_clipboard(clipboard, companion_text, *image))
    return Error(std::string(kClipboardWriteFailed));
  return {};
}

Status set_clipboard_text_and_files(platform::Clipboard& clipboard, const std::optional<std::string>& text,
                                    const std::optional<std::filesystem::path>& file) {
  const clipboard::ClipboardFill fill = [&text, &file](platform::ClipboardSession& session) -> Status {
    if (text)
      TAVRELO_TRY(
          session.set(platform::clipboard_format::kUnicodeText, platform::encode_unicode_text(*text)));
    if (file)
      TAVRELO_TRY(session.set(platform::clipboard_format::kFileDrop,
                              platform::encode_file_drop({path_units(*file)})));
    return {};
  };
  return written_or_failed(clipboard::write_own_content(clipboard, fill));
}

Status set_clipboard_html_and_text(platform::Clipboard& clipboard, std::string_view html) {
  TAVRELO_ASSIGN_OR_RETURN(const platform::ClipboardFormat html_format,
                           clipboard.register_format(platform::clipboard_format::kHtmlName));
  const std::string payload = clipboard::build_cf_html(html);
  const clipboard::ClipboardFill fill = [&](platform::ClipboardSession& session) -> Status {
    platform::Bytes data(payload.begin(), payload.end());
    data.push_back(0);
    TAVRELO_TRY(session.set(html_format, std::move(data)));
    return session.set(platform::clipboard_format::kUnicodeText, platform::encode_unicode_text(html));
  };
  return written_or_failed(clipboard::write_own_content(clipboard, fill));
}

}  // namespace tavrelo::magic_menu
