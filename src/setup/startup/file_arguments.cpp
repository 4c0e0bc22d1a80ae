#include "setup/startup/file_arguments.h"

#include <algorithm>
#include <system_error>

namespace tavrelo::setup {

namespace {

bool names_existing_entry(const std::string& argument, const std::filesystem::path& working_folder) {
  const std::filesystem::path path(argument);
  std::error_code ignored;
  return std::filesystem::exists(path.is_absolute() ? path : working_folder / path, ignored);
}

}  // namespace

std::vector<std::string> file_arguments(std::span<const std::string> arguments,
                                        const std::filesystem::path& working_folder) {
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    if (argument.empty() || argument.front() == '-') continue;
    if (names_existing_entry(argument, working_folder)) files.push_back(argument);
  }
  return files;
}

bool started_at_logon(std::span<const std::string> arguments) {
  return std::ranges::find(arguments, kAutostartArgument) != arguments.end();
}

}  // namespace tavrelo::setup
