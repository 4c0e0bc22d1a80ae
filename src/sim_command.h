#pragma once

#include <filesystem>
#include <iosfwd>

namespace tavrelo::app {

// `tavrelo sim`: runs the script on standard input against the simulated desktop, then prints
// the focused application's text exactly (and, with `with_log`, a line "--- log" followed by its
// injection log, one JSON object per line). The caller has started the file log. Returns the exit code.
int run_sim_script(const std::filesystem::path& data_folder, bool with_log, std::istream& script,
                   std::ostream& out, std::ostream& err);

}  // namespace tavrelo::app
