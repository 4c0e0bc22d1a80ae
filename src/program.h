#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::platform {
class Platform;
}

namespace tavrelo::app {

struct ProgramSettings {
  std::filesystem::path data_folder;
  std::optional<std::uint16_t> port;
  bool test_control = false;
  // With the test control: the clock its "advance-clock" moves (the process clock).
  std::shared_ptr<AdvanceableClock> test_clock;
  // The program path, the files to open and "--autostart" when given: handed to a running
  // instance, or read by this start.
  std::vector<std::string> command_line;
  // The desktop backend: "sim" or "x11".
  std::string desktop = "sim";
  // LAN discovery's multicast DNS: "avahi" (the system's daemon) or "sim".
  std::string mdns = "sim";
};

// The program's log folder inside the data folder.
inline constexpr const char* kLogsFolder = "logs";

// The desktop backend ("sim" unless named) for this data folder, with the services the areas reach
// through it (secret protection, the opener) connected.
Result<std::shared_ptr<platform::Platform>> start_desktop(const std::filesystem::path& data_folder,
                                                          std::string_view backend = "sim");
// The simulated desktop for `tavrelo invoke`, which works on the user's real data: its keys and
// credentials are kept where the program's own run keeps them (the session's Secret Service when
// one answers, else the data folder's file key), so both read what the other protected.
Result<std::shared_ptr<platform::Platform>> start_command_line_desktop(
    const std::filesystem::path& data_folder);

// SIGINT and SIGTERM are blocked (call before any thread starts; threads inherit the mask) and
// later taken synchronously, so shutdown runs as ordinary code rather than in a signal handler.
void block_termination_signals();

// The program's own run: start-up in order, then the main-thread loop until SIGINT or SIGTERM.
// The caller has blocked both signals in every thread and started the file log. Returns the exit code.
int run_program(const ProgramSettings& settings);

}  // namespace tavrelo::app
