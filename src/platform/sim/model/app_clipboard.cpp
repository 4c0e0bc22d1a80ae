#include "platform/sim/model/app_clipboard.h"

#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "platform/sim/model/html_text.h"
#include "platform/unicode.h"

namespace tavrelo::platform::sim {

namespace {

constexpr char32_t kObjectReplacement = U'\uFFFC';

std::u32string from_clipboard_lines(std::u32string text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')) out.push_back(text[i]);
  return out;
}

std::string to_clipboard_lines(std::u32string_view text) {
  std::u32string out;
  for (char32_t ch : text) {
    if (ch == U'\n') out.push_back(U'\r');
    out.push_back(ch);
  }
  return utf32_to_utf8(out);
}

std::optional<RgbaImage> clipboard_image(DesktopCore& core, std::uint64_t session) {
  for (ClipboardFormat format : {clipboard_format::kDibV5, clipboard_format::kDib})
    if (auto data = get_clipboard_data(core, session, format))
      if (auto image = decode_dib(*data); image.ok()) return std::move(image).value();
  const ClipboardFormat png = register_clipboard_format(core.clipboard, clipboard_format::kPngName);
  if (auto data = get_clipboard_data(core, session, png))
    if (auto image = decode_image(*data); image.ok()) return std::move(image).value();
  return std::nullopt;
}

// Pastes the richest content this application understands; a terminal takes text only.
PasteEvent paste_content(DesktopCore& core, SimApp& app, std::uint64_t session) {
  if (auto data = get_clipboard_data(core, session, clipboard_format::kUnicodeText)) {
    const auto text = from_clipboard_lines(utf8_to_utf32(utf16_to_utf8(decode_unicode_text(*data))));
    app.box.insert(text);
    return {"text", std::to_string(text.size()), true};
  }
  const ClipboardFormat html = register_clipboard_format(core.clipboard, clipboard_format::kHtmlName);
  if (auto data = get_clipboard_data(core, session, html)) {
    const auto fragment = html_fragment(std::string(data->begin(), data->end()));
    if (!fragment || app.setup.terminal) return {"html", "", false};
    app.box.insert(utf8_to_utf32(html_to_text(*fragment)));
    return {"html", std::to_string(fragment->size()), true};
  }
  if (auto image = clipboard_image(core, session)) {
    const std::string size = std::to_string(image->width) + "x" + std::to_string(image->height);
    if (app.setup.terminal) return {"image", size, false};
    app.box.insert(std::u32string(1, kObjectReplacement));
    return {"image", size, true};
  }
  if (auto data = get_clipboard_data(core, session, clipboard_format::kFileDrop)) {
    auto files = decode_file_drop(*data);
    if (!files.ok() || app.setup.terminal) return {"files", "", false};
    app.box.insert(std::u32string(files->size(), kObjectReplacement));
    return {"files", std::to_string(files->size()), true};
  }
  return {"none", "", false};
}

}  // namespace

void app_copy(DesktopCore& core, SimApp& app, bool cut) {
  if (!app.box.has_selection()) return;
  auto session = open_clipboard(core, app.info.window);
  if (!session.ok()) return;
  if (empty_clipboard(core, *session).ok())
    (void)set_clipboard_data(core, *session, clipboard_format::kUnicodeText,
                             encode_unicode_text(to_clipboard_lines(app.box.selected())));
  close_clipboard(core, *session);
  if (cut) app.box.insert(U"");
}

void app_paste(DesktopCore& core, SimApp& app) {
  auto session = open_clipboard(core, app.info.window);
  if (!session.ok()) {
    app.pastes.push({"none", "clipboard unavailable", false});
    return;
  }
  app.pastes.push(paste_content(core, app, *session));
  close_clipboard(core, *session);
}

}  // namespace tavrelo::platform::sim
