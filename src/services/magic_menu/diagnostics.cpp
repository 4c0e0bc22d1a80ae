#include "services/magic_menu/diagnostics.h"

#include <fstream>
#include <mutex>
#include <string>

#include "utils/log.h"
#include "utils/rfc3339.h"

namespace tavrelo::magic_menu {

namespace {

std::mutex folder_mutex;
std::optional<std::filesystem::path> diagnostics_folder;

std::optional<std::filesystem::path> folder() {
  std::lock_guard lock(folder_mutex);
  return diagnostics_folder;
}

}  // namespace

void set_diagnostics_folder(std::optional<std::filesystem::path> folder) {
  std::lock_guard lock(folder_mutex);
  diagnostics_folder = std::move(folder);
}

void write_magic_menu_diagnostic(std::string_view category, std::string_view message) {
  log::info("MAGIC_MENU::" + std::string(category), message);
  const auto target = folder();
  if (!target) return;
  std::ofstream file(*target / kDiagnosticsFileName, std::ios::app | std::ios::binary);
  file << '[' << now_rfc3339() << "] [" << category << "] " << message << '\n';
}

}  // namespace tavrelo::magic_menu
