#include "platform/x11/clipboard_targets.h"

#include <array>
#include <cstdio>

#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "platform/sim/model/html_text.h"
#include "platform/unicode.h"

namespace tavrelo::platform::x11 {

namespace {

namespace format = clipboard_format;

constexpr std::array<std::string_view, 5> kTextTargets{"UTF8_STRING", "text/plain;charset=utf-8", "STRING",
                                                       "TEXT", "text/plain"};
constexpr std::string_view kHtmlTarget = "text/html";
constexpr std::string_view kPngTarget = "image/png";
constexpr std::string_view kUriListTarget = "text/uri-list";

std::string latin1_from_utf8(std::string_view utf8) {
  std::string latin1;
  for (const char32_t ch : utf8_to_utf32(utf8)) latin1.push_back(ch <= 0xFF ? static_cast<char>(ch) : '?');
  return latin1;
}

std::string utf8_from_latin1(const Bytes& latin1) {
  std::u32string wide;
  for (const std::uint8_t byte : latin1) wide.push_back(byte);
  return utf32_to_utf8(wide);
}

Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

std::string text_of(const Bytes& data) {
  std::string text(data.begin(), data.end());
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// Browsers put text/html as UTF-16 with a byte order mark.
std::string decode_html_bytes(const Bytes& data) {
  if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    std::u16string units;
    for (std::size_t i = 2; i + 1 < data.size(); i += 2)
      units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    while (!units.empty() && units.back() == u'\0') units.pop_back();
    return utf16_to_utf8(units);
  }
  return text_of(data);
}

std::optional<Bytes> png_from_bitmap(const Bytes& dib) {
  const auto image = decode_dib(dib);
  if (!image.ok()) return std::nullopt;
  auto png = encode_png(*image);
  if (!png.ok()) return std::nullopt;
  return std::move(png).value();
}

bool keeps_literally(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '/' ||
         ch == '-' || ch == '_' || ch == '.' || ch == '~';
}

int hex_value(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

std::string percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string html_from_layout(std::string_view payload) {
  if (auto fragment = sim::html_fragment(payload)) return std::move(*fragment);
  return std::string(payload);
}

std::string layout_from_html(std::string_view html) {
  constexpr std::string_view kBefore = "<html><body>\r\n<!--StartFragment-->";
  constexpr std::string_view kAfter = "<!--EndFragment-->\r\n</body></html>";
  constexpr std::size_t kHeaderSize = 97;
  const std::size_t start_fragment = kHeaderSize + kBefore.size();
  const std::size_t end_fragment = start_fragment + html.size();
  const std::size_t end_html = end_fragment + kAfter.size();
  char header[kHeaderSize + 1];
  std::snprintf(
      header, sizeof(header),
      "Version:0.9\r\nStartHTML:%08zu\r\nEndHTML:%08zu\r\nStartFragment:%08zu\r\nEndFragment:%08zu\r\n",
      kHeaderSize, end_html, start_fragment, end_fragment);
  std::string layout(header, kHeaderSize);
  layout.append(kBefore).append(html).append(kAfter);
  return layout;
}

std::string uri_list_from_paths(const std::vector<std::u16string>& paths) {
  std::string list;
  for (const auto& path : paths) {
    list += "file://";
    for (const char ch : utf16_to_utf8(path)) {
      if (keeps_literally(ch)) {
        list.push_back(ch);
      } else {
        char escaped[4];
        std::snprintf(escaped, sizeof(escaped), "%%%02X", static_cast<unsigned char>(ch));
        list += escaped;
      }
    }
    list += "\r\n";
  }
  return list;
}

std::vector<std::u16string> paths_from_uri_list(std::string_view list) {
  std::vector<std::u16string> paths;
  while (!list.empty()) {
    const auto end = list.find('\n');
    std::string_view line = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    constexpr std::string_view kScheme = "file://";
    if (!line.starts_with(kScheme)) continue;  // comments and other schemes name no local file
    line.remove_prefix(kScheme.size());
    const auto path_start = line.find('/');  // skips a host name
    if (path_start == std::string_view::npos) continue;
    paths.push_back(utf8_to_utf16(percent_decoded(line.substr(path_start))));
  }
  return paths;
}

std::map<std::string, Bytes> export_targets(const std::map<ClipboardFormat, Bytes>& content,
                                            const RegisteredFormats& registered) {
  std::map<std::string, Bytes> targets;
  for (const auto& [id, data] : content) {
    if (id == format::kUnicodeText) {
      const std::string utf8 = utf16_to_utf8(decode_unicode_text(data));
      for (const auto target : kTextTargets)
        targets[std::string(target)] = bytes_of(target == "STRING" ? latin1_from_utf8(utf8) : utf8);
    } else if (id == format::kFileDrop) {
      if (const auto paths = decode_file_drop(data); paths.ok())
        targets[std::string(kUriListTarget)] = bytes_of(uri_list_from_paths(*paths));
    } else if (id == registered.html && id != 0) {
      targets[std::string(kHtmlTarget)] = bytes_of(html_from_layout(text_of(data)));
    } else if (id == registered.png && id != 0) {
      targets[std::string(kPngTarget)] = data;
    } else if (const auto name = registered.names.find(id); name != registered.names.end()) {
      targets[name->second] = data;  // a program's own format travels under its name
    }
  }
  // A bitmap alone is offered as PNG, the image type X programs read.
  if (!targets.contains(std::string(kPngTarget))) {
    for (const ClipboardFormat bitmap : {format::kDibV5, format::kDib}) {
      const auto found = content.find(bitmap);
      if (found == content.end()) continue;
      if (auto png = png_from_bitmap(found->second)) {
        targets[std::string(kPngTarget)] = std::move(*png);
        break;
      }
    }
  }
  return targets;
}

std::vector<std::string> import_candidates(ClipboardFormat id, const RegisteredFormats& registered) {
  if (id == format::kUnicodeText) return {kTextTargets.begin(), kTextTargets.end()};
  if (id == format::kFileDrop) return {std::string(kUriListTarget)};
  if (id == format::kDib || id == format::kDibV5) return {std::string(kPngTarget)};
  if (id == registered.html && id != 0) return {std::string(kHtmlTarget)};
  if (id == registered.png && id != 0) return {std::string(kPngTarget)};
  if (const auto name = registered.names.find(id); name != registered.names.end()) return {name->second};
  return {};
}

std::vector<ClipboardFormat> importable_formats(const std::set<std::string>& offered,
                                                const RegisteredFormats& registered) {
  std::vector<ClipboardFormat> ids{format::kUnicodeText, format::kFileDrop, format::kDibV5, format::kDib};
  for (const auto& [id, name] : registered.names) ids.push_back(id);
  std::vector<ClipboardFormat> available;
  for (const ClipboardFormat id : ids) {
    for (const auto& target : import_candidates(id, registered)) {
      if (offered.contains(target)) {
        available.push_back(id);
        break;
      }
    }
  }
  return available;
}

std::optional<Bytes> import_target(ClipboardFormat id, std::string_view target, const Bytes& data,
                                   const RegisteredFormats& registered) {
  if (id == format::kUnicodeText)
    return encode_unicode_text(target == "STRING" ? utf8_from_latin1(data) : text_of(data));
  if (id == format::kFileDrop) return encode_file_drop(paths_from_uri_list(text_of(data)));
  if (id == format::kDib || id == format::kDibV5) {
    const auto image = decode_image(data);
    if (!image.ok()) return std::nullopt;
    return encode_dib_v5(*image);
  }
  if (id == registered.html && id != 0) return bytes_of(layout_from_html(decode_html_bytes(data)));
  return data;
}

}  // namespace tavrelo::platform::x11
