#include "app.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "commands/register_all.h"
#include "commands/router/router.h"
#include "database/autostart_entry.h"
#include "database/storage_init.h"
#include "desktop/feedback_sounds/feedback_sounds.h"
#include "exit_codes.h"
#include "host/host.h"
#include "invoke_trace.h"
#include "logging/startup.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "platform/x11/x11_desktop.h"
#include "popups/diagnostics.h"
#include "program.h"
#include "services/crash/panic_hook.h"
#include "services/tasks/todoist_api_base.h"
#include "setup/startup/data_folder.h"
#include "setup/startup/desktop_choice.h"
#include "setup/startup/file_arguments.h"
#include "setup/startup/service_wiring.h"
#include "setup/windows/window_side.h"
#include "sim_command.h"
#include "speech/read_aloud/tts_playback.h"
#include "utils/clock.h"
#include "utils/file_modes.h"
#include "utils/json.h"
#include "utils/json_reader.h"
#include "utils/rfc3339.h"
#include "utils/threads/background_work.h"
#include "utils/threads/runtime.h"
#include "utils/version.h"
#include "webui/maker_origin.h"

namespace tavrelo::app {

namespace {

// Taken by every mode.
struct CommonOptions {
  std::optional<std::string> data_dir;
  std::optional<std::string> now;
  std::optional<std::string> todoist_api_base;
};

// The program's own run.
struct RunOptions {
  std::optional<std::string> desktop;  // none: X11 when a display is there
  std::optional<std::uint16_t> port;
  bool autostart = false;  // read from the command line by the start-up
  bool test_control = false;
  // Only with the test control: the maker's web host of this run (a fake on loopback).
  std::optional<std::string> maker_origin;
  std::vector<std::string> files;  // Open-with: paths to hand to the pages
  std::string program_path;
  std::optional<std::string> mdns;  // none: the avahi daemon on a real desktop, the simulated one on sim
};

// The start's own command line as a running instance reads it: the program path, the files,
// and "--autostart" when given; the program's other options stay with this process.
std::vector<std::string> launch_command_line(const RunOptions& options) {
  std::vector<std::string> line{options.program_path};
  line.insert(line.end(), options.files.begin(), options.files.end());
  if (options.autostart) line.emplace_back(setup::kAutostartArgument);
  return line;
}

// `tavrelo invoke COMMAND [JSON]`.
struct InvokeOptions {
  std::string command;
  std::optional<std::string> json;        // "-": read from standard input
  std::vector<std::string> sim_programs;  // installed on the simulated desktop first
  bool trace = false;                     // events and program starts on standard error
};

// `tavrelo sim`: a script of desktop actions on standard input.
struct SimOptions {
  bool log = false;
};

struct Options {
  CommonOptions common;
  RunOptions run;
  InvokeOptions invoke;
  SimOptions sim;
};

const CLI::Validator kOrigin{[](std::string& text) -> std::string {
                               auto origin = webui::parse_maker_origin(text);
                               return origin ? "" : origin.error_text();
                             },
                             "ORIGIN"};

const CLI::Validator kRfc3339{[](std::string& text) -> std::string {
                                auto instant = parse_rfc3339(text);
                                return instant ? "" : "expected an RFC 3339 time: " + instant.error_text();
                              },
                              "RFC3339"};

const CLI::Validator kTodoistApiBase{[](std::string& text) -> std::string {
                                       auto accepted = tasks::parse_todoist_api_base(text);
                                       return accepted ? "" : accepted.error_text();
                                     },
                                     "URL"};

void add_common_options(CLI::App& cli, CommonOptions& options) {
  cli.add_option("--data-dir", options.data_dir, "Data folder (default $XDG_DATA_HOME/Tavrelo)");
  cli.add_option("--now", options.now, "Start the wall clock at this instant")->check(kRfc3339);
  // Where Todoist requests go; a test run points it at a fake server. Never a preference.
  cli.add_option("--todoist-api-base", options.todoist_api_base, "Base address of the Todoist API")
      ->check(kTodoistApiBase);
}

// Which start of the file log a mode takes.
enum class LogStart { plain, with_banner };

// What every mode does first: the clock, the data folder, then the file log in it.
Result<std::filesystem::path> prepare_process(const CommonOptions& options, LogStart log_start) {
  if (options.now) set_process_clock(std::make_shared<RealClock>(parse_rfc3339(*options.now).value()));
  if (options.todoist_api_base) (void)tasks::set_todoist_api_base(*options.todoist_api_base);
  std::optional<std::filesystem::path> override_dir;
  if (options.data_dir) override_dir = *options.data_dir;
  TAVRELO_ASSIGN_OR_RETURN(
      auto folder, setup::resolve_data_folder(setup::data_folder_sources_from_environment(override_dir)));
  TAVRELO_ASSIGN_OR_RETURN(auto wider, setup::ensure_data_folder(folder));
  // A log-in start opens the folder this start was given, not the default one.
  if (options.data_dir) database::set_autostart_data_folder(folder);
  magic_menu::set_diagnostics_folder(folder);
  if (log_start == LogStart::with_banner) {
    log::start_file_logging(folder / kLogsFolder);
  } else {
    log::open_file_logging(folder / kLogsFolder);
  }
  setup::log_wider_entries(wider);
  return folder;
}

int run_program_mode(const CommonOptions& common, const RunOptions& options) {
  // Before any thread starts, so that every thread inherits the mask.
  block_termination_signals();
  auto data_folder = prepare_process(common, LogStart::with_banner);
  if (!data_folder) {
    std::cerr << data_folder.error_text() << '\n';
    return kFailed;
  }
  crash::install_crash_panic_hook(*data_folder);
  auto desktop = setup::choose_desktop(options.desktop, platform::x11::x11_desktop_available);
  if (!desktop) {
    std::cerr << desktop.error_text() << '\n';
    return kFailed;
  }
  std::cerr << desktop->note << '\n';
  // The test control moves every timer of the program on at once: the process clock becomes one
  // it can advance, installed before the runtime first reads it.
  std::shared_ptr<AdvanceableClock> test_clock;
  if (options.test_control) {
    test_clock = std::make_shared<AdvanceableRealClock>(process_clock().now());
    set_process_clock(test_clock);
  }
  if (options.maker_origin) {
    if (Status set = webui::set_maker_origin(*options.maker_origin); !set) {
      std::cerr << set.error_text() << '\n';
      return kFailed;
    }
  }
  return run_program({*data_folder, options.port, options.test_control, test_clock,
                      launch_command_line(options), desktop->backend,
                      options.mdns.value_or(desktop->backend == "sim" ? "sim" : "avahi")});
}

Result<Json> read_invoke_payload(const std::optional<std::string>& argument) {
  if (!argument) return Json::object();
  const std::string text =
      *argument == "-" ? std::string(std::istreambuf_iterator<char>(std::cin), {}) : *argument;
  try {
    [[maybe_unused]] const Json checked = Json::parse(text);
  } catch (const Json::parse_error& failure) {
    // The position only: the argument may hold secrets.
    return Error{"The JSON argument does not parse (at byte " + std::to_string(failure.byte) + ")"};
  }
  // As the bridge reads it: a key given twice stays twice, so that its record refuses it.
  auto arguments = json::parse_keeping_repeated_keys(text);
  if (!arguments) return Error{"The JSON argument does not parse"};
  return arguments;
}

int run_invoke(const CommonOptions& common, const InvokeOptions& options) {
  auto payload = read_invoke_payload(options.json);
  if (!payload) {
    std::cerr << payload.error_text() << '\n';
    return kBadUsage;
  }
  auto data_folder = prepare_process(common, LogStart::plain);
  if (!data_folder) {
    std::cerr << data_folder.error_text() << '\n';
    return kFailed;
  }

  auto desktop = start_command_line_desktop(*data_folder);
  if (!desktop) {
    std::cerr << desktop.error_text() << '\n';
    return kFailed;
  }
  database::initialize_storage(*data_folder, setup::storage_startup_steps());
  if (platform::sim::SimDesktop* sim = (*desktop)->sim())
    for (const auto& program : options.sim_programs) sim->install_program(program);
  if (options.trace) services::set_event_sink(std::make_shared<TraceEventSink>(std::cerr));

  auto registry = std::make_shared<commands::CommandRegistry>();
  commands::register_all(*registry);
  commands::Router router(registry, runtime::process_runtime());
  // The window side without the page server, with no window and no shortcut; its main thread is
  // served while the command runs.
  host::HostOptions host_options;
  host_options.data_dir = *data_folder;
  host::Host host(std::move(host_options), router, desktop->get());
  std::jthread main_loop([&host] { host.run(); });
  Result<Json> result = Error("not run");
  {
    const services::InstalledFeedbackSounds sounds((*desktop)->audio(), process_clock_handle());
    const speech::InstalledTtsPlayback read_aloud(
        std::shared_ptr<platform::AudioOut>(*desktop, &(*desktop)->audio()), process_clock_handle());
    const setup::WindowSide windows(setup::window_side_parts(host, **desktop, *data_folder));
    result = router.invoke_and_wait({"main", options.command, std::move(payload).value()});
    // What the command started to run on after its answer (a Todoist follow-up) finishes first:
    // at exit the runtime would drop it.
    runtime::wait_for_background_work();
  }
  host.quit();
  main_loop.join();
  if (options.trace) {
    services::set_event_sink(nullptr);
    write_sim_launches(**desktop, std::cerr);
  }
  if (!result) {
    std::cerr << result.error_text() << '\n';
    return kFailed;
  }
  std::cout << result->dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  return 0;
}

int run_sim(const CommonOptions& common, const SimOptions& options) {
  auto data_folder = prepare_process(common, LogStart::plain);
  if (!data_folder) {
    std::cerr << data_folder.error_text() << '\n';
    return kFailed;
  }
  return run_sim_script(*data_folder, options.log, std::cin, std::cout, std::cerr);
}

}  // namespace

int run(int argc, char** argv) {
  // Before anything is written and before any thread starts.
  make_created_files_private();
  Options options;
  if (argc > 0) options.run.program_path = argv[0];
  CLI::App cli{"Tavrelo: text expander and snippet manager"};
  cli.set_version_flag("--version", std::string(kVersion));
  add_common_options(cli, options.common);
  cli.add_option("--desktop", options.run.desktop, "Desktop backend")->check(CLI::IsMember({"sim", "x11"}));
  cli.add_option("--port", options.run.port, "Port of the page server");
  cli.add_option("--mdns", options.run.mdns, "Multicast-DNS backend of LAN discovery")
      ->check(CLI::IsMember({"avahi", "sim"}));
  cli.add_flag("--autostart", options.run.autostart, "Started at log-in");
  cli.add_flag("--test-control", options.run.test_control, "Serve the test-control endpoints");
  cli.add_option("--maker-origin", options.run.maker_origin,
                 "With --test-control: the maker's web host for this run (http(s)://host[:port])")
      ->check(kOrigin);
  cli.add_option("files", options.run.files, "Files to open");

  CLI::App* invoke = cli.add_subcommand("invoke", "Run one command and print its JSON result");
  invoke->add_option("COMMAND", options.invoke.command, "Command name")->required();
  invoke->add_option("JSON", options.invoke.json, "Argument object ('-' reads standard input)");
  invoke->add_option("--sim-program", options.invoke.sim_programs,
                     "A program the simulated desktop has installed (repeatable)");
  invoke->add_flag("--trace", options.invoke.trace,
                   "Write the events sent and the programs started to standard error, one JSON line each");
  add_common_options(*invoke, options.common);

  CLI::App* sim = cli.add_subcommand("sim", "Run a script of desktop actions on the simulated desktop");
  sim->add_flag("--log", options.sim.log, "Also print the injection log");
  add_common_options(*sim, options.common);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& failure) {
    return cli.exit(failure) == 0 ? 0 : kBadUsage;
  }
  // The maker's host decides where the pages send tickets: only a test run may point it elsewhere.
  if (options.run.maker_origin && !options.run.test_control) {
    std::cerr << "--maker-origin is for test runs only and needs --test-control\n";
    return kBadUsage;
  }
  int code = 0;
  if (invoke->parsed())
    code = run_invoke(options.common, options.invoke);
  else if (sim->parsed())
    code = run_sim(options.common, options.sim);
  else
    code = run_program_mode(options.common, options.run);
  // Lines still with the log writer reach the file before the process ends.
  log::flush_log();
  return code;
}

}  // namespace tavrelo::app
