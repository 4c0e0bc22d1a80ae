#include "sim_command.h"

#include <chrono>
#include <istream>
#include <ostream>
#include <thread>

#include "background_services.h"
#include "database/storage_init.h"
#include "platform/platform.h"
#include "platform/sim/script_runner.h"
#include "program.h"
#include "setup/service_wiring.h"

namespace tavrelo::app {

namespace {
constexpr int kFailed = 1;
// How long the end of a script waits for the program's own work still in flight.
constexpr auto kSettleLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(2);

// Lets the clipboard monitor record what the script's last changes put on the clipboard.
void wait_for_clipboard_monitor(clipboard::ClipboardMonitor& monitor) {
  const auto deadline = std::chrono::steady_clock::now() + kSettleLimit;
  while (!monitor.idle() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
}  // namespace

int run_sim_script(const std::filesystem::path& data_folder, bool with_log, std::istream& script,
                   std::ostream& out, std::ostream& err) {
  auto platform = start_desktop(data_folder);
  if (!platform) {
    err << platform.error_text() << '\n';
    return kFailed;
  }
  database::initialize_storage(data_folder, setup::storage_startup_steps());
  BackgroundServices background(*platform);
  if (auto started = background.start(); !started) {
    err << started.error_text() << '\n';
    return kFailed;
  }
  engine::TypingSystem& typing = background.typing();

  platform::sim::ScriptOptions options;
  options.settle_program = [&typing] { typing.wait_idle(kSettleLimit); };
  auto outcome = platform::sim::run_script(script, *(*platform)->sim(), options);
  typing.stop(kStopLimit);
  wait_for_clipboard_monitor(background.clipboard_monitor());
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
