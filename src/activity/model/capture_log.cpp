#include "activity/model/capture_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>

#include "activity/store/activity_database.h"
#include "utils/sha256.h"
#include "utils/unique_fd.h"

namespace tavrelo::activity {
namespace {

std::string local_time_text(Clock::WallTime now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return {};
  char text[32];
  const std::size_t length = std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, length);
}

void rotate_when_full(const std::filesystem::path& log) {
  std::error_code error;
  const auto size = std::filesystem::file_size(log, error);
  if (error || size < capture_log_rotate_bytes) return;
  std::filesystem::path older = log;
  older += ".1";
  std::filesystem::rename(log, older, error);
}

}  // namespace

void append_activity_capture_log(const std::filesystem::path& data_dir, Clock::WallTime now,
                                 const CaptureLogLine& line) {
  const auto folder = activity_folder(data_dir);
  if (!folder) return;
  const auto log = *folder / capture_log_file_name;
  rotate_when_full(log);
  const std::string text = "[" + local_time_text(now) + "] " + std::string(line.event) +
                           " | App: " + std::string(line.app) +
                           " | Window: " + sha256_hex(line.window_title) +
                           " | Hash: " + line.hash.value_or("N/A") + " " + line.detail.value_or("") + "\n";
  const UniqueFd file(::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
  if (file.get() < 0) return;
  [[maybe_unused]] const auto written = ::write(file.get(), text.data(), text.size());
}

}  // namespace tavrelo::activity
