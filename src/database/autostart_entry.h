#pragma once

#include <filesystem>
#include <functional>
#include <optional>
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

// "\"<executable>\" --autostart", then " --data-dir \"<folder>\"" for a folder given (a quote, a
// backslash, "$" and "`" in it escaped with a backslash, as a quoted argument of an Exec line).
std::string autostart_command_line(const std::filesystem::path& executable,
                                   const std::optional<std::filesystem::path>& data_folder = std::nullopt);

// The data folder the program was started with (`--data-dir`), which a log-in start must open
// too; none for the default folder. Set once at start-up.
void set_autostart_data_folder(std::optional<std::filesystem::path> folder);
std::optional<std::filesystem::path> autostart_data_folder();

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
