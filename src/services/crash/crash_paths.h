#pragma once

#include <filesystem>

namespace tavrelo::crash {

inline constexpr const char* kCrashLogFileName = "crash.log";
inline constexpr const char* kUploadedHashFileName = "crash.log.uploaded_hash";

inline std::filesystem::path crash_log_path(const std::filesystem::path& data_folder) {
  return data_folder / kCrashLogFileName;
}
inline std::filesystem::path uploaded_hash_path(const std::filesystem::path& data_folder) {
  return data_folder / kUploadedHashFileName;
}

}  // namespace tavrelo::crash
