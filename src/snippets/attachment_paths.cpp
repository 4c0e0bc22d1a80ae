#include "snippets/attachment_paths.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "database/shared_connection.h"
#include "utils/path_safety.h"

namespace tavrelo::services {

namespace fs = std::filesystem;

std::optional<fs::path> attachments_dir() {
  const auto database = database::recorded_database_path();
  if (!database) return std::nullopt;
  return attachments_dir_in(fs::path(*database).parent_path());
}

fs::path attachments_dir_in(const fs::path& data_dir) { return data_dir / "attachments"; }

fs::path staging_dir() {
  std::error_code error;
  fs::path temp = fs::temp_directory_path(error);
  if (error) temp = "/tmp";
  // Per user: another user's folder of the same name never stands in the way.
  return temp / ("tavrelo_staging_" + std::to_string(::geteuid()));
}

bool has_uuid_characters(std::string_view uuid) {
  return std::all_of(uuid.begin(), uuid.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

Status check_snippet_folder_name(std::string_view uuid) {
  if (uuid.empty() || !has_uuid_characters(uuid)) return Error(std::string(kInvalidUuid));
  return {};
}

std::optional<std::string> last_file_name_component(std::string_view name) {
  std::string_view last;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (!part.empty() && part != ".") last = part;
    start = end + 1;
  }
  if (!is_plain_file_name(last)) return std::nullopt;
  return std::string(last);
}

std::string stored_file_name(std::string_view name) { return last_file_name_component(name).value_or("file"); }

}  // namespace tavrelo::services
