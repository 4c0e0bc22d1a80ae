#include "engine/content_file.h"

#include <filesystem>

#include "clipboard/editor/temp_files.h"
#include "utils/path_safety.h"

namespace tavrelo::engine {

namespace {

bool file_exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(std::u8string(path.begin(), path.end())),
                                          error);
}

}  // namespace

std::optional<std::string> resolve_content_file(const snippets::Snippet& snippet,
                                                std::string_view default_name,
                                                platform::KnownFolders& folders) {
  if (snippet.file_path && file_exists(*snippet.file_path)) return snippet.file_path;
  if (!snippet.file_data) return std::nullopt;
  std::string_view name = default_name;
  if (snippet.file_path) {
    if (const auto stored = usable_final_component(*snippet.file_path)) name = *stored;
  }
  auto written = clipboard::write_temp_file_from_base64(folders, name, *snippet.file_data);
  if (!written.ok()) return std::nullopt;
  const std::u8string path = written->u8string();
  return std::string(path.begin(), path.end());
}

}  // namespace tavrelo::engine
