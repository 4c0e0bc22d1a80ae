#include "webui/content_type.h"

#include <array>
#include <utility>

namespace tavrelo::webui {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kByExtension = {{
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain; charset=utf-8"},
    {".webmanifest", "application/manifest+json"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kByContent = {{
    {"\x89PNG\r\n\x1a\n", "image/png"},
    {"OggS", "audio/ogg"},
    {"wOF2", "font/woff2"},
    {std::string_view("\0asm", 4), "application/wasm"},
}};

std::string_view extension_of(std::string_view path) {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace

std::string_view content_type_for(std::string_view path, std::string_view bytes) {
  std::string_view extension = extension_of(path);
  for (const auto& [known, type] : kByExtension) {
    if (extension == known) return type;
  }
  for (const auto& [magic, type] : kByContent) {
    if (bytes.starts_with(magic)) return type;
  }
  return "application/octet-stream";
}

}  // namespace tavrelo::webui
