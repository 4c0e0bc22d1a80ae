#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window_model/main_thread.h"
#include "window_model/window_registry.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "popups/idle_eviction.h"
#include "popups/overlay_windows.h"
#include "support/temp_dir.h"
#include "support/virtual_time_clock.h"
#include "utils/clock.h"
#include "utils/threads/runtime.h"

namespace tavrelo::magic_menu::tests {

// The pop-up window side on the headless registry over a simulated desktop. The show path and the
// focus return wait on a virtual clock that records each wait; idle-close timers run on a manual
// clock; show times are stamped from a manual process clock. Diagnostics go to a fresh folder.
class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture();
  ~WindowFixture() override;

  platform::sim::AppInfo start_app(std::string exe, bool own_process = false);

  // The messages of the "overlay" diagnostic lines written so far, oldest first.
  std::vector<std::string> overlay_diagnostics() const;

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<tavrelo::testing::VirtualTimeClock> waits_ =
      std::make_shared<tavrelo::testing::VirtualTimeClock>();
  std::shared_ptr<ManualClock> timers_ = std::make_shared<ManualClock>();
  std::shared_ptr<ManualClock> process_clock_ = std::make_shared<ManualClock>();
  std::shared_ptr<Clock> previous_process_clock_ = process_clock_handle();
  std::unique_ptr<platform::Platform> platform_;
  platform::sim::SimDesktop* desktop_ = nullptr;
  host::WindowRegistry windows_;
  host::MainThread main_;
  runtime::Runtime runtime_{1, 1, timers_};
  EvictionSafety safety_;
  IdleEviction eviction_{windows_, main_, runtime_, safety_, [](std::string_view) { return true; }};
  OverlayWindows overlays_{windows_, *platform_, eviction_, waits_};
};

}  // namespace tavrelo::magic_menu::tests
