#include "platform/x11/autostart_registry.h"

#include <fstream>
#include <sstream>

#include "platform/x11/xdg_folders.h"

namespace tavrelo::platform::x11 {

namespace {

constexpr std::string_view kRunKey = "software\\microsoft\\windows\\currentversion\\run";

bool is_run_key(std::string_view key) {
  if (key.size() != kRunKey.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i] >= 'A' && key[i] <= 'Z' ? static_cast<char>(key[i] + 32) : key[i];
    if (c != kRunKey[i]) return false;
  }
  return true;
}

// Desktop entry values escape the backslash, and Exec lines the percent sign (field codes).
std::string exec_value(std::string_view command_line) {
  std::string out;
  for (const char ch : command_line) {
    if (ch == '\\')
      out += "\\\\";
    else if (ch == '%')
      out += "%%";
    else if (ch == '\n')
      out += ' ';
    else
      out.push_back(ch);
  }
  return out;
}

std::string command_line_of(std::string_view exec) {
  std::string out;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const bool doubled = i + 1 < exec.size() && exec[i + 1] == exec[i];
    if ((exec[i] == '\\' || exec[i] == '%') && doubled) ++i;
    out.push_back(exec[i]);
  }
  return out;
}

}  // namespace

std::filesystem::path default_autostart_folder() {
  const auto environment = process_environment();
  if (const auto config = environment("XDG_CONFIG_HOME"); config && config->starts_with("/"))
    return std::filesystem::path(*config) / "autostart";
  if (const auto home = environment("HOME")) return std::filesystem::path(*home) / ".config" / "autostart";
  return {};
}

AutostartRegistry::AutostartRegistry(Registry& settings, std::filesystem::path autostart_folder)
    : settings_(settings), folder_(std::move(autostart_folder)) {}

Result<std::filesystem::path> AutostartRegistry::entry_file(std::string_view name) const {
  if (folder_.empty()) return Error("The autostart folder is not known");
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
    return Error("Invalid autostart entry name: " + std::string(name));
  return folder_ / (std::string(name) + ".desktop");
}

Result<std::optional<RegistryValue>> AutostartRegistry::read(std::string_view key, std::string_view name) {
  if (!is_run_key(key)) return settings_.read(key, name);
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(const auto file, entry_file(name));
  std::ifstream in(file);
  if (!in) return std::optional<RegistryValue>();
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with("Exec=")) return std::optional<RegistryValue>(command_line_of(line.substr(5)));
  return std::optional<RegistryValue>();
}

Status AutostartRegistry::write(std::string_view key, std::string_view name, const RegistryValue& value) {
  if (!is_run_key(key)) return settings_.write(key, name, value);
  const auto* command_line = std::get_if<std::string>(&value);
  if (!command_line) return Error("An autostart entry holds a command line");
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(const auto file, entry_file(name));
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) return Error("Failed to create folder " + folder_.string() + ": " + error.message());
  std::ostringstream entry;
  entry << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << exec_value(*command_line)
        << "\nX-GNOME-Autostart-enabled=true\n";
  const auto partial = std::filesystem::path(file).concat(".part");
  {
    std::ofstream out(partial, std::ios::trunc);
    out << entry.str();
    if (!out.flush()) return Error("Failed to write " + file.string());
  }
  std::filesystem::rename(partial, file, error);
  if (error) return Error("Failed to write " + file.string() + ": " + error.message());
  return {};
}

Result<bool> AutostartRegistry::remove(std::string_view key, std::string_view name) {
  if (!is_run_key(key)) return settings_.remove(key, name);
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(const auto file, entry_file(name));
  std::error_code error;
  const bool removed = std::filesystem::remove(file, error);
  if (error) return Error("Failed to remove " + file.string() + ": " + error.message());
  return removed;
}

}  // namespace tavrelo::platform::x11
