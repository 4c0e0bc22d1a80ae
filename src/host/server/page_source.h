#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrelo::host {

struct PageFile {
  std::string content;
  std::string mime_type;
  // Sent with the file, e.g. the content security policy of built-in pages.
  std::vector<std::pair<std::string, std::string>> headers;
};

// Where the built pages come from, looked up by exact path ("/index.html",
// "/assets/index-1234abcd.js"). A directory today; a table built into the program later.
class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual std::optional<PageFile> find(std::string_view path) const = 0;
};

// The files below one folder; paths that would leave it are not found.
class DirectoryPageSource final : public PageSource {
 public:
  explicit DirectoryPageSource(std::filesystem::path root);
  std::optional<PageFile> find(std::string_view path) const override;

 private:
  std::filesystem::path root_;
};

// A minimal boot document alone, for when no built pages are present.
class FallbackPageSource final : public PageSource {
 public:
  std::optional<PageFile> find(std::string_view path) const override;
};

// The folder's pages when it holds "index.html", otherwise the fallback.
std::shared_ptr<const PageSource> pages_from_folder(const std::filesystem::path& folder);

inline constexpr std::string_view kBootDocumentPath = "/index.html";

// The page served for a decoded request path, in this order: the path itself (a trailing "/"
// removed, empty meaning "/index.html"), then with ".html" added, then with
// "/index.html" added, then the boot document. Returns the path found and its file.
std::optional<std::pair<std::string, PageFile>> resolve_page(const PageSource& pages,
                                                             std::string_view request_path);

// The media type for a file name's extension; "application/octet-stream" when unknown.
std::string mime_type_for(std::string_view path);

}  // namespace tavrelo::host
