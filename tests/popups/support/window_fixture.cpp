#include "window_fixture.h"

#include <fstream>

#include "keyboard/own_windows.h"
#include "desktop/foreground/previous_foreground.h"
#include "popups/diagnostics.h"
#include "support/sim_platform.h"

namespace tavrelo::magic_menu::tests {

namespace {

constexpr std::string_view kOverlayMarker = "] [overlay] ";

// The process-wide state the window side shares: none of it may leak from one test to the next.
void reset_shared_state() {
  services::clear_previous_foreground();
  keyboard::focused_own_windows().clear_if_not_empty();
}

}  // namespace

WindowFixture::WindowFixture()
    : platform_(tavrelo::testing::make_sim_platform(temp_, std::make_shared<RealClock>())),
      desktop_(platform_->sim()) {
  reset_shared_state();
  set_process_clock(process_clock_);
  set_diagnostics_folder(temp_.path());
}

WindowFixture::~WindowFixture() {
  set_diagnostics_folder(std::nullopt);
  set_process_clock(previous_process_clock_);
  reset_shared_state();
}

platform::sim::AppInfo WindowFixture::start_app(std::string exe, bool own_process) {
  platform::sim::AppSetup setup;
  setup.exe_name = std::move(exe);
  setup.own_process = own_process;
  return desktop_->create_app(std::move(setup));
}

std::vector<std::string> WindowFixture::overlay_diagnostics() const {
  std::vector<std::string> messages;
  std::ifstream file(temp_ / kDiagnosticsFileName);
  for (std::string line; std::getline(file, line);) {
    const std::size_t marker = line.find(kOverlayMarker);
    if (marker != std::string::npos) messages.push_back(line.substr(marker + kOverlayMarker.size()));
  }
  return messages;
}

}  // namespace tavrelo::magic_menu::tests
