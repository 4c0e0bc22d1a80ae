#include "sim_command.h"

#include <chrono>
#include <istream>
#include <ostream>
#include <thread>

#include "background_services.h"
#include "clipboard/history/ocr_queue.h"
#include "commands/register_all.h"
#include "commands/router/router.h"
#include "database/storage_init.h"
#include "exit_codes.h"
#include "host/host.h"
#include "platform/platform.h"
#include "platform/sim/script/script_runner.h"
#include "program.h"
#include "desktop/feedback_sounds/feedback_sounds.h"
#include "setup/startup/service_wiring.h"
#include "setup/windows/window_side.h"
#include "sim_actions.h"
#include "utils/threads/runtime.h"

namespace tavrelo::app {

namespace {
// How long the end of a script waits for the program's own work still in flight: the expansions
// of keys typed fast are queued, each taking its paced waits, which a loaded machine stretches.
constexpr auto kSettleLimit = std::chrono::seconds(60);
constexpr auto kStopLimit = std::chrono::seconds(2);

// Lets the clipboard monitor record what the script's last changes put on the clipboard.
void wait_for_clipboard_monitor(clipboard::ClipboardMonitor& monitor) {
  const auto deadline = std::chrono::steady_clock::now() + kSettleLimit;
  while (!monitor.idle() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The program's work a script's end waits for: expansions, what the main thread was handed,
// and the tasks those started (insertions from the menus among them).
Status settle_program(engine::TypingSystem& typing, host::MainThread& main_thread) {
  if (!typing.wait_idle(kSettleLimit))
    return Error("the typing was still being handled after " + std::to_string(kSettleLimit.count()) + " s");
  (void)main_thread.run_on_main_and_wait([] {});
  runtime::process_runtime().wait_idle();
  (void)main_thread.run_on_main_and_wait([] {});
  return {};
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

  auto registry = std::make_shared<commands::CommandRegistry>();
  commands::register_all(*registry);
  commands::Router router(registry, runtime::process_runtime());
  // The host's windows without the page server: the pages' side of a window is not there.
  host::HostOptions host_options;
  host_options.data_dir = data_folder;
  host::Host host(std::move(host_options), router, platform->get());
  std::jthread main_loop([&host] { host.run(); });

  Result<platform::sim::ScriptOutcome> outcome = Error("not run");
  {
    const services::InstalledFeedbackSounds sounds((*platform)->audio(), process_clock_handle());
    setup::WindowSide windows(setup::window_side_parts(host, **platform, data_folder));
    windows.start_run_mode();
    platform::sim::SimDesktop& desktop = *(*platform)->sim();
    platform::sim::ScriptOptions options;
    options.settle_program = [&typing, &host] { return settle_program(typing, host.main_thread()); };
    options.program_actions = sim_program_actions(host, router, desktop);
    outcome = platform::sim::run_script(script, desktop, options);
  }
  host.quit();
  main_loop.join();
  typing.stop(kStopLimit);
  wait_for_clipboard_monitor(background.clipboard_monitor());
  // The images the monitor stored are read before the run ends, their texts stored.
  (void)clipboard::ocr_queue().wait_drained(kSettleLimit);
  runtime::process_runtime().wait_idle();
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
