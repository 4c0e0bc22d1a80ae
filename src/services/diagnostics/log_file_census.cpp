#include "services/diagnostics/log_file_census.h"

#include <algorithm>
#include <system_error>

#include "logging/log_reader.h"
#include "utils/utf8.h"

namespace tavrelo::diagnostics {

namespace {

namespace fs = std::filesystem;

void count_if_regular(const fs::path& path, LogFileCensus& census) {
  std::error_code error;
  if (fs::symlink_status(path, error).type() != fs::file_type::regular) return;
  const auto size = fs::file_size(path, error);
  if (error) return;
  ++census.files;
  census.bytes += size;
  std::string name = path.filename().string();
  if (utf8::is_valid(name)) census.names.push_back(std::move(name));
}

}  // namespace

LogFileCensus count_log_files(const fs::path& log_dir) {
  LogFileCensus census;
  std::error_code error;
  fs::directory_iterator it(log_dir, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) count_if_regular(it->path(), census);
  for (std::string_view name : {log::kCrashLogName, log::kDatabaseErrorLogName})
    count_if_regular(log_dir.parent_path() / name, census);
  std::sort(census.names.begin(), census.names.end());
  return census;
}

}  // namespace tavrelo::diagnostics
