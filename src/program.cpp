#include "program.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "background_services.h"
#include "backup/backup_confirmation.h"
#include "clipboard/history/history_events.h"
#include "clipboard/history/history_export.h"
#include "commands/register_all.h"
#include "commands/router/router.h"
#include "commands/system/inspect_commands.h"
#include "commands/system/updater_commands.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "desktop/feedback_sounds/feedback_sounds.h"
#include "embedded_page_source.h"
#include "exit_codes.h"
#include "host/desktop_module.h"
#include "host/host.h"
#include "lan_transfer/discovery/lan_discovery.h"
#include "logging/logger_cell.h"
#include "platform/keyring/libsecret_keyring.h"
#include "platform/mdns/avahi_service_discovery.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_service_discovery.h"
#include "services/companion/companion_export.h"
#include "services/crash/crash_upload.h"
#include "setup/startup/instance_role.h"
#include "setup/startup/media_roots.h"
#include "setup/startup/second_instance.h"
#include "setup/startup/service_wiring.h"
#include "setup/startup/setup_hook.h"
#include "setup/startup/webview_environment.h"
#include "setup/windows/window_side.h"
#include "snippets/snippet_hooks.h"
#include "speech/read_aloud/tts_playback.h"
#include "utils/log.h"
#include "utils/threads/runtime.h"
#include "variable/input/input_session.h"
#include "webui/maker_origin.h"

namespace tavrelo::app {

namespace {

// The simulated user's profile (known folders, registry) lives beside the program's data.
constexpr const char* kSimProfileFolder = "sim-profile";
constexpr std::string_view kProgramLogTarget = "tavrelo_lib";

class HostEventSink final : public services::EventSink {
 public:
  explicit HostEventSink(host::Host& host) : host_(host) {}
  void emit_all(std::string_view event, const Json& payload) override {
    host_.events().emit_all(event, payload);
  }

 private:
  host::Host& host_;
};

// Hidden until the start-up decides: files given bring it up with them, a log-on start keeps it away.
host::WindowOptions main_window_options() {
  host::WindowOptions options;
  options.label = "main";
  options.url = "/?window=main";
  options.title = "Tavrelo";
  options.inner_size = {1200, 800};
  options.center = true;
  options.visible = false;
  return options;
}

// The export's privacy warning as a native warning dialog; only OK proceeds.
clipboard::ExportConfirmation confirm_with_warning_dialog(host::Host& host) {
  return [&host](std::string_view title, std::string_view message) {
    const host::MessageDialogOptions dialog{std::string(title), std::string(message),
                                            host::MessageKind::warning, host::MessageButtons::ok_cancel};
    return host.dialogs().message(dialog) == host::MessageAnswer::ok;
  };
}

// A companion session export's privacy warning (only OK proceeds) and its save dialog.
companion::ExportDialogs companion_export_dialogs(host::Host& host) {
  return {[&host](std::string_view title, std::string_view message) {
            const host::MessageDialogOptions dialog{std::string(title), std::string(message),
                                                    host::MessageKind::warning,
                                                    host::MessageButtons::ok_cancel};
            return host.dialogs().message(dialog) == host::MessageAnswer::ok;
          },
          [&host](const companion::SaveRequest& request) {
            host::SaveDialogOptions dialog;
            dialog.filters = {{request.filter_name, {request.extension}}};
            dialog.default_path = std::filesystem::path(request.proposed_name);
            return host.dialogs().save(dialog);
          }};
}

sigset_t termination_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

// The thread that waits for SIGINT and SIGTERM, and whether one arrived before it waited.
std::atomic<pthread_t> termination_waiter{};
std::atomic<bool> termination_arrived{false};

// Runs only on threads that do not block the signals: those a library started before `main`
// (the web engine starts one as it loads). The signal is passed on to the waiter, where it is
// blocked, so its sigwait takes it; before the waiter exists, the flag keeps it.
void pass_on_termination(int signal) {
  termination_arrived = true;
  const pthread_t waiter = termination_waiter.load();
  if (waiter != pthread_t{}) pthread_kill(waiter, signal);
}

// Ends the main-thread loop when SIGINT or SIGTERM arrives.
std::jthread quit_on_termination(host::Host& host) {
  return std::jthread([&host] {
    termination_waiter = pthread_self();
    if (!termination_arrived) {
      const sigset_t signals = termination_signals();
      int received = 0;
      sigwait(&signals, &received);
    }
    host.quit();
  });
}

std::shared_ptr<platform::Platform> connect_desktop(std::shared_ptr<platform::Platform> desktop) {
  setup::connect_platform_services(desktop);
  setup::connect_snippet_hooks();
  setup::connect_preference_hooks();
  return desktop;
}

}  // namespace

Result<std::shared_ptr<platform::Platform>> start_desktop(const std::filesystem::path& data_folder,
                                                          std::string_view backend) {
  TAVRELO_ASSIGN_OR_RETURN(std::shared_ptr<platform::Platform> desktop,
                           platform::make_platform(backend, {data_folder, data_folder / kSimProfileFolder}));
  return connect_desktop(std::move(desktop));
}

Result<std::shared_ptr<platform::Platform>> start_command_line_desktop(
    const std::filesystem::path& data_folder) {
  TAVRELO_ASSIGN_OR_RETURN(
      std::shared_ptr<platform::Platform> desktop,
      platform::sim::SimPlatform::create_with_keyring({data_folder, data_folder / kSimProfileFolder},
                                                      platform::keyring::connect_secret_service));
  return connect_desktop(std::move(desktop));
}

void block_termination_signals() {
  const sigset_t signals = termination_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  struct sigaction pass_on {};
  pass_on.sa_handler = pass_on_termination;
  pass_on.sa_mask = signals;
  sigaction(SIGINT, &pass_on, nullptr);
  sigaction(SIGTERM, &pass_on, nullptr);
}

namespace {

// The web view's environment and the storage of a primary start, in their order: the fresh
// test comes before the early reads create the database file, so a lost database still reaches
// the rescue from a backup.
void prepare_storage(const std::filesystem::path& data_folder, platform::Platform& desktop) {
  const auto database_path = data_folder / database::kDatabaseFileName;
  const bool fresh = database::is_fresh_database(database_path);
  setup::set_webview_environment();
  setup::apply_hardware_acceleration(database_path);
  std::optional<std::filesystem::path> local_app_data;
  if (auto folder = desktop.known_folders().path(platform::KnownFolder::local_app_data))
    local_app_data = *folder;
  setup::sync_version_and_webview_cache(database_path, local_app_data);
  database::initialize_storage(data_folder, setup::storage_startup_steps(), fresh);
}

std::vector<std::string> arguments_after_program(const std::vector<std::string>& command_line) {
  if (command_line.empty()) return {};
  return {command_line.begin() + 1, command_line.end()};
}

// The primary instance from start to a clean quit; `restart` is set when an installed update asks
// for the program to start again.
int run_primary(const ProgramSettings& settings, std::atomic<bool>& restart) {
  const auto& data_folder = settings.data_folder;
  std::error_code unknown_folder;
  setup::LaunchInbox launches;
  setup::InstanceRole role = setup::acquire_single_instance(
      data_folder, {settings.command_line, std::filesystem::current_path(unknown_folder).string()},
      launches.handler());
  if (!role.primary) return 0;

  auto started_desktop = start_desktop(data_folder, settings.desktop);
  if (!started_desktop) {
    std::cerr << started_desktop.error_text() << '\n';
    return kFailed;
  }
  std::shared_ptr<platform::Platform> desktop = std::move(started_desktop).value();
  prepare_storage(data_folder, *desktop);
  crash::upload_pending_crash_at_startup(
      runtime::process_runtime(),
      {data_folder, webui::maker_origin() + std::string(crash::kCrashReportPath)});
  BackgroundServices background(desktop);
  if (auto started = background.start(); !started) {
    std::cerr << started.error_text() << '\n';
    return kFailed;
  }

  auto registry = std::make_shared<commands::CommandRegistry>();
  commands::register_all(*registry);
  commands::Router router(registry, runtime::process_runtime());

  host::HostOptions host_options;
  host_options.data_dir = data_folder;
  host_options.port = settings.port;
  // The real desktop here is a Linux one; the simulated one stands for Windows.
  host_options.pages = std::make_shared<EmbeddedPageSource>(settings.desktop == "x11" ? "linux" : "");
  host_options.test_control = settings.test_control;
  const auto service_discovery = platform::mdns::make_service_discovery(settings.mdns);
  lan_transfer::set_service_discovery(service_discovery);
  host_options.sim_service_discovery =
      std::dynamic_pointer_cast<platform::sim::SimServiceDiscovery>(service_discovery);
  host_options.manual_clock = settings.test_clock;
  host_options.media_roots = setup::media_roots(data_folder);
  host_options.sealed_media = setup::screenshot_thumbnails(data_folder);
  // The downloads menu's thumbnails: images of the desktop's own downloads folder.
  if (auto downloads = desktop->known_folders().path(platform::KnownFolder::downloads); downloads)
    host_options.image_roots = {std::move(downloads).value()};
  // A real desktop gets real windows; the simulated one keeps the headless window model.
  if (settings.desktop == "x11")
    host_options.real_desktop =
        host::gtk_desktop_module({.developer_extras = false, .gpu_rendering = setup::gpu_rendering_allowed()},
                                 host::desktop_module_beside_program());
  host::Host host(std::move(host_options), router, desktop.get());
  if (auto started = host.start(); !started) {
    std::cerr << started.error_text() << '\n';
    return kFailed;
  }
  services::set_event_sink(std::make_shared<HostEventSink>(host));
  commands::set_inspect_desktop(host.inspect_desktop());
  commands::set_inspect_test_hosts(host.inspect_test_hosts());
  commands::set_updater_desktop(
      {std::shared_ptr<platform::UpdateInstaller>(desktop, &desktop->update_installer()), data_folder,
       [&host, &restart] {
         restart = true;
         host.quit();
       }});
  // The pop-ups, their shortcuts and window events; template input variables ask the user in
  // the "input-modal" pop-up.
  const services::InstalledFeedbackSounds sounds(desktop->audio(), process_clock_handle());
  const speech::InstalledTtsPlayback read_aloud(
      std::shared_ptr<platform::AudioOut>(desktop, &desktop->audio()), process_clock_handle());
  setup::WindowSide window_side(setup::window_side_parts(host, *desktop, data_folder));
  clipboard::set_clipboard_event_sink(
      [&host](std::string_view event, const Json& payload) { host.events().emit_all(event, payload); });
  clipboard::set_export_confirmation(confirm_with_warning_dialog(host));
  backup::set_backup_confirmation(confirm_with_warning_dialog(host));
  companion::set_export_dialogs(companion_export_dialogs(host));

  if (auto created = host.windows().create(main_window_options()); !created) {
    std::cerr << created.error_text() << '\n';
    return kFailed;
  }

  const setup::SecondInstanceTargets second_starts{
      host.windows(), host.events(),
      [&window_side](std::string_view label) { window_side.eviction().cancel(label, "show"); },
      [&window_side] { return window_side.recreate_main_window(); }};
  launches.connect([&host, &second_starts](host::InstanceLaunch launch) {
    (void)host.main_thread().run_on_main([&second_starts, launch = std::move(launch)] {
      setup::handle_second_instance(second_starts, launch);
    });
  });
  const setup::SetupHook setup_hook(
      {host, data_folder, window_side, *desktop, arguments_after_program(settings.command_line)});

  // The address carries the main window's token: only a test run, which drives the pages from
  // outside, is told it.
  if (settings.test_control) {
    auto url = host.window_url("main");
    std::cout << (url ? *url : url.error_text()) << std::endl;
  }
  log::info(kProgramLogTarget, "[STARTUP] Page server listening on port " + std::to_string(host.port()));

  auto quitter = quit_on_termination(host);
  host.run();
  // The tray's Quit ends the loop without a signal: wake the waiter so that it can be joined.
  pthread_kill(quitter.native_handle(), SIGTERM);
  launches.disconnect();
  // An expansion waiting on an open input form would otherwise hold the quit for its time-out.
  variable::input_sessions().close();
  background.typing().stop(std::chrono::seconds(2));
  services::set_event_sink(nullptr);
  commands::set_inspect_desktop(nullptr);
  commands::set_inspect_test_hosts(nullptr);
  commands::set_updater_desktop({});
  clipboard::set_clipboard_event_sink(nullptr);
  clipboard::set_export_confirmation(nullptr);
  backup::set_backup_confirmation(nullptr);
  companion::set_export_dialogs({});
  lan_transfer::reset_lan_discovery();
  lan_transfer::set_service_discovery(nullptr);
  host.stop();
  return 0;
}

// The same program with the same arguments, in place of this one: every descriptor the program
// opens is close-on-exec, and the instance lock was released by the clean quit.
int restart_program(const ProgramSettings& settings) {
  if (settings.desktop == "sim" || settings.command_line.empty()) {
    log::info(kProgramLogTarget,
              "[UPDATER] Restart requested; the simulated desktop does not start the program again.");
    return 0;
  }
  std::vector<char*> arguments;
  for (const auto& argument : settings.command_line) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  // The exec ends the log's writer thread with whatever it still holds.
  log::flush_log();
  ::execv("/proc/self/exe", arguments.data());
  log::error(kProgramLogTarget, "[UPDATER] Failed to restart the program after the update.");
  return kFailed;
}

}  // namespace

int run_program(const ProgramSettings& settings) {
  std::atomic<bool> restart{false};
  const int code = run_primary(settings, restart);
  return restart ? restart_program(settings) : code;
}

}  // namespace tavrelo::app
