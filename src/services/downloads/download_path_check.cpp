#include "services/downloads/download_path_check.h"

#include <system_error>

#include "services/downloads/downloads_folder.h"
#include "utils/utf8.h"

namespace tavrelo::downloads {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kVerbatimPrefix = R"(\\?\)";

std::string_view requested_text(std::string_view text) {
  text = utf8::trim_white_space(text);
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  if (text.starts_with(kVerbatimPrefix)) text.remove_prefix(kVerbatimPrefix.size());
  return text;
}

// Both paths resolved, so that the component comparison below sees what the file system sees.
bool lies_inside(const fs::path& folder, const fs::path& file) {
  auto f = folder.begin();
  auto p = file.begin();
  for (; f != folder.end(); ++f, ++p)
    if (p == file.end() || *f != *p) return false;
  return p != file.end();
}

}  // namespace

std::optional<fs::path> resolve_download_path(const fs::path& folder, std::string_view requested) {
  const std::string_view text = requested_text(requested);
  const fs::path path{std::string(text)};
  // A relative text would be read from wherever the program happens to run.
  if (!path.is_absolute()) return std::nullopt;
  std::error_code error;
  const fs::path canonical_folder = fs::canonical(folder, error);
  if (error) return std::nullopt;
  fs::path canonical_file = fs::canonical(path, error);
  if (error || !lies_inside(canonical_folder, canonical_file)) return std::nullopt;
  return canonical_file;
}

std::optional<fs::path> resolve_download_path(std::string_view requested) {
  const std::optional<fs::path> folder = downloads_dir();
  if (!folder) return std::nullopt;
  return resolve_download_path(*folder, requested);
}

}  // namespace tavrelo::downloads
