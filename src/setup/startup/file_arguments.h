#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

// What a start of the program was asked to open.
namespace tavrelo::setup {

inline constexpr std::string_view kAutostartArgument = "--autostart";

// The arguments that name an existing file or folder, in their order and as given. An argument
// beginning with "-" never is one, whatever exists under that name; a relative one is looked up
// from `working_folder` (this process's, not the forwarding one's).
std::vector<std::string> file_arguments(std::span<const std::string> arguments,
                                        const std::filesystem::path& working_folder);

// Started by the system at log-on: some argument is exactly "--autostart".
bool started_at_logon(std::span<const std::string> arguments);

}  // namespace tavrelo::setup
