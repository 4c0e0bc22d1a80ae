#include "database/autostart_entry.h"

#include <mutex>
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

namespace {

std::mutex& data_folder_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::filesystem::path>& data_folder_slot() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

std::string quoted_argument(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    if (ch == '"' || ch == '\\' || ch == '$' || ch == '`') out.push_back('\\');
    out.push_back(ch);
  }
  return out + "\"";
}

}  // namespace

std::string autostart_command_line(const std::filesystem::path& executable,
                                   const std::optional<std::filesystem::path>& data_folder) {
  std::string line = "\"" + executable.string() + "\" --autostart";
  if (data_folder) line += " --data-dir " + quoted_argument(data_folder->string());
  return line;
}

void set_autostart_data_folder(std::optional<std::filesystem::path> folder) {
  const std::lock_guard lock(data_folder_mutex());
  data_folder_slot() = std::move(folder);
}

std::optional<std::filesystem::path> autostart_data_folder() {
  const std::lock_guard lock(data_folder_mutex());
  return data_folder_slot();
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
  const platform::RegistryValue command_line = autostart_command_line(executable, autostart_data_folder());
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
