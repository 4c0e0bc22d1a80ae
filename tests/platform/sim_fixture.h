#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "utils/clock.h"

namespace tavrelo::platform::tests {

// A sim platform in a fresh data folder, on a manual clock.
class SimFixture : public ::testing::Test {
 protected:
  SimFixture() { recreate(); }

  // A new desktop on the same folders, as after a restart.
  void recreate() {
    platform_.reset();
    platform_ = tavrelo::testing::make_sim_platform(temp_, clock_);
    desktop_ = platform_->sim();
  }

  sim::AppInfo start_app(std::string exe, std::u16string title = u"Untitled") {
    sim::AppSetup setup;
    setup.exe_name = std::move(exe);
    setup.title = std::move(title);
    return desktop_->create_app(std::move(setup));
  }

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<Platform> platform_;
  sim::SimDesktop* desktop_ = nullptr;
};

}  // namespace tavrelo::platform::tests
