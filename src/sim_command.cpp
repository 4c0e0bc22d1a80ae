#include "sim_command.h"

#include <istream>
#include <ostream>

#include "platform/platform.h"
#include "program.h"
#include "platform/sim/script_runner.h"

namespace tavrelo::app {

namespace {
constexpr int kFailed = 1;
}  // namespace

int run_sim_script(const std::filesystem::path& data_folder, bool with_log, std::istream& script,
                   std::ostream& out, std::ostream& err) {
  auto platform = start_desktop(data_folder);
  if (!platform) {
    err << platform.error_text() << '\n';
    return kFailed;
  }
  auto outcome = platform::sim::run_script(script, *(*platform)->sim());
  if (!outcome) {
    err << outcome.error_text() << '\n';
    return kFailed;
  }
  out << outcome->text;
  if (with_log) {
    if (!outcome->text.empty() && outcome->text.back() != '\n') out << '\n';
    out << "--- log\n";
    for (const auto& line : outcome->log_lines) out << line << '\n';
  }
  out.flush();
  return 0;
}

}  // namespace tavrelo::app
