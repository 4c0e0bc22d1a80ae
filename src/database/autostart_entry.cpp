#include "database/autostart_entry.h"

#include <string>
#include <system_error>
#include <variant>

namespace tavrelo::database {

Result<std::filesystem::path> running_executable_path() {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return Error("Failed to get current executable: " + error.message());
  return executable;
}

std::string autostart_command_line(const std::filesystem::path& executable) {
  return "\"" + executable.string() + "\" --autostart";
}

AutostartEntry::AutostartEntry(platform::Registry& registry, ExecutablePathSource executable)
    : registry_(registry), executable_(std::move(executable)) {}

bool AutostartEntry::present() const {
  auto value = registry_.read(kAutostartRunKey, kAutostartValueName);
  return value.ok() && value->has_value() && std::holds_alternative<std::string>(**value);
}

Status AutostartEntry::create() const {
  if (present()) return {};
  TAVRELO_ASSIGN_OR_RETURN(const std::filesystem::path executable, executable_());
  const platform::RegistryValue command_line = autostart_command_line(executable);
  if (auto written = registry_.write(kAutostartRunKey, kAutostartValueName, command_line); !written)
    return Error("Failed to write registry value: " + written.error_text());
  return {};
}

Status AutostartEntry::remove() const {
  if (auto removed = registry_.remove(kAutostartRunKey, kAutostartValueName); !removed)
    return Error("Failed to delete registry value: " + removed.error_text());
  return {};
}

}  // namespace tavrelo::database
