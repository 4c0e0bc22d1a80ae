#include "services/diagnostics/log_file_census.h"

#include <algorithm>
#include <system_error>

#include "logging/log_reader.h"
#include "platform/local/key_files.h"
#include "utils/utf8.h"

namespace tavrelo::diagnostics {

namespace {

namespace fs = std::filesystem;

void count_if_regular(const fs::path& data_dir, const fs::path& path, LogFileCensus& census) {
  std::error_code error;
  if (fs::symlink_status(path, error).type() != fs::file_type::regular) return;
  if (platform::local::never_leaves_data_folder(data_dir, path)) return;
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
  const fs::path data_dir = log_dir.parent_path();
  for (; !error && it != fs::directory_iterator(); it.increment(error))
    count_if_regular(data_dir, it->path(), census);
  for (std::string_view name : {log::kCrashLogName, log::kDatabaseErrorLogName})
    count_if_regular(data_dir, data_dir / name, census);
  std::sort(census.names.begin(), census.names.end());
  return census;
}

}  // namespace tavrelo::diagnostics
