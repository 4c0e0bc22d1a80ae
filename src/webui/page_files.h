#pragma once

#include <span>
#include <string_view>

namespace tavrelo::webui {

// One file of the built pages, held inside the program: no page file is read from disk.
struct PageFile {
  std::string_view path;  // begins with "/", e.g. "/assets/index-B-E_xuR5.js"
  std::string_view content_type;
  std::string_view bytes;
};

inline constexpr std::string_view kBootDocumentPath = "/index.html";

// Every embedded file, sorted by path.
std::span<const PageFile> page_files();

// The file with exactly this path, or null.
const PageFile* find_page_file(std::string_view path);

// The file served for a percent-decoded request path (query and fragment already removed):
// a trailing "/" is dropped and an empty path means the boot document; then the path itself,
// the path with ".html", the path with "/index.html", and finally the boot document. So a
// request for a file the pages lack is answered with the boot document.
const PageFile& resolve_page_file(std::string_view decoded_path);

// The boot document every window loads first.
const PageFile& boot_document();

// Hash sources ("'sha256-" + base64 digest + "'") of the boot document's inline scripts and of
// every script module, computed when the pages were embedded.
std::span<const std::string_view> inline_script_hashes();
std::span<const std::string_view> script_module_hashes();

}  // namespace tavrelo::webui
