#include "webui/page_files.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "webui/generated_pages.h"

namespace tavrelo::webui {

std::span<const PageFile> page_files() { return {generated::kPageFiles, generated::kPageFileCount}; }

const PageFile* find_page_file(std::string_view path) {
  std::span<const PageFile> files = page_files();
  auto at = std::lower_bound(files.begin(), files.end(), path,
                             [](const PageFile& file, std::string_view wanted) { return file.path < wanted; });
  return at != files.end() && at->path == path ? &*at : nullptr;
}

const PageFile& boot_document() {
  const PageFile* boot = find_page_file(kBootDocumentPath);
  assert(boot != nullptr && "the embedding tool refuses pages without a boot document");
  return *boot;
}

const PageFile& resolve_page_file(std::string_view decoded_path) {
  std::string path(decoded_path);
  if (!path.starts_with('/')) path.insert(path.begin(), '/');
  if (path.size() > 1 && path.ends_with('/')) path.pop_back();
  if (path == "/") return boot_document();
  for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
    if (const PageFile* file = find_page_file(candidate)) return *file;
  }
  return boot_document();
}

std::span<const std::string_view> inline_script_hashes() {
  return {generated::kInlineScriptHashes, generated::kInlineScriptHashCount};
}

std::span<const std::string_view> script_module_hashes() {
  return {generated::kScriptModuleHashes, generated::kScriptModuleHashCount};
}

}  // namespace tavrelo::webui
