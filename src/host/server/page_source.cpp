#include "host/server/page_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <utility>

#include "utils/path_safety.h"

namespace tavrelo::host {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kMimeTypes = {{
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain; charset=utf-8"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".ogg", "audio/ogg"},
    {".mp3", "audio/mpeg"},
    {".wav", "audio/wav"},
    {".mp4", "video/mp4"},
    {".webm", "video/webm"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".wasm", "application/wasm"},
}};

constexpr std::string_view kFallbackBootDocument =
    "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"UTF-8\" />\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\" />\n"
    "<title>Tavrelo — Smart Text Expander</title>\n</head>\n<body>\n<div "
    "id=\"root\"></div>\n</body>\n</html>\n";

std::optional<std::string> read_regular_file(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

DirectoryPageSource::DirectoryPageSource(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<PageFile> DirectoryPageSource::find(std::string_view path) const {
  std::string_view relative = path;
  while (relative.starts_with('/')) relative.remove_prefix(1);
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
  Result<std::filesystem::path> inside = join_within(root_, std::filesystem::path(relative));
  if (!inside) return std::nullopt;
  std::optional<std::string> content = read_regular_file(*inside);
  if (!content) return std::nullopt;
  return PageFile{std::move(*content), mime_type_for(path)};
}

std::optional<PageFile> FallbackPageSource::find(std::string_view path) const {
  if (path != kBootDocumentPath) return std::nullopt;
  return PageFile{std::string(kFallbackBootDocument), mime_type_for(path)};
}

std::shared_ptr<const PageSource> pages_from_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_regular_file(folder / "index.html", ec)) {
    return std::make_shared<DirectoryPageSource>(folder);
  }
  return std::make_shared<FallbackPageSource>();
}

std::optional<std::pair<std::string, PageFile>> resolve_page(const PageSource& pages,
                                                             std::string_view request_path) {
  std::string path(request_path);
  if (!path.starts_with('/')) path.insert(path.begin(), '/');
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  if (path == "/") path = kBootDocumentPath;
  for (std::string candidate : {path, path + ".html", path + "/index.html", std::string(kBootDocumentPath)}) {
    if (auto file = pages.find(candidate)) return std::make_pair(std::move(candidate), std::move(*file));
  }
  return std::nullopt;
}

std::string mime_type_for(std::string_view path) {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  std::string extension(path.substr(dot));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [known, type] : kMimeTypes) {
    if (extension == known) return std::string(type);
  }
  return "application/octet-stream";
}

}  // namespace tavrelo::host
