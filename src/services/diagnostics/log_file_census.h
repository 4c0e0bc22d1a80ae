#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrelo::diagnostics {

struct LogFileCensus {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  std::vector<std::string> names;  // ascending
};

// The regular files of the logs folder (no folders, no links), then crash.log and db_error.log
// of the data folder (the logs folder's parent) when they are regular files. A name that is not
// valid UTF-8 is counted but not listed. The data folder's key material is never counted or listed.
LogFileCensus count_log_files(const std::filesystem::path& log_dir);

}  // namespace tavrelo::diagnostics
