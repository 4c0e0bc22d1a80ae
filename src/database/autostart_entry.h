#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "utils/result.h"

// The value in the current user's Run key that starts the program, hidden, at log-in.
namespace tavrelo::database {

inline constexpr std::string_view kAutostartRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view kAutostartValueName = "Tavrelo";

using ExecutablePathSource = std::function<Result<std::filesystem::path>()>;

// The running program's full path; "Failed to get current executable: " + the system's text.
Result<std::filesystem::path> running_executable_path();

// "\"<executable>\" --autostart"
std::string autostart_command_line(const std::filesystem::path& executable);

class AutostartEntry {
 public:
  explicit AutostartEntry(platform::Registry& registry,
                          ExecutablePathSource executable = running_executable_path);

  // Only a text value counts; whose path it names is not compared, and a registry that cannot be
  // read answers false.
  bool present() const;
  // Writes the text value unless one is present (an entry naming an older location stays).
  Status create() const;
  // An absent value is no failure.
  Status remove() const;

 private:
  platform::Registry& registry_;
  ExecutablePathSource executable_;
};

}  // namespace tavrelo::database
