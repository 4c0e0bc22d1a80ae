#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/support/eventually.h"
#include "injection/platform_injector.h"
#include "platform/sim_fixture.h"
#include "support/virtual_time_clock.h"

namespace tavrelo::clipboard::tests {

using std::chrono::milliseconds;

// The program's injector on the simulated desktop. Its waits take no real time: each lets the
// desktop process the input queued so far, as the real desktop would while the program waits,
// then shows the wait to `during_wait`. The deferred clipboard restore runs on a manual clock of
// its own, so a test decides when the restore delay has passed.
class PasteFixture : public platform::tests::SimFixture {
 protected:
  PasteFixture() {
    wait_clock_->set_on_wait([this](Clock::Duration duration) {
      desktop_->settle();
      if (during_wait) during_wait(std::chrono::duration_cast<milliseconds>(duration));
    });
    PlatformInjectorOptions options;
    options.clock = wait_clock_;
    options.restore_clock = restore_clock_;
    injector_ = make_platform_injector(*platform_, std::move(options));
  }

  platform::sim::AppInfo start(std::string exe, bool terminal = false, bool text_automation = true) {
    platform::sim::AppSetup setup;
    setup.exe_name = std::move(exe);
    setup.terminal = terminal;
    setup.text_automation = text_automation;
    return desktop_->create_app(std::move(setup));
  }

  std::string text_of(const platform::sim::AppInfo& app) { return desktop_->app_text(app.window); }

  std::vector<milliseconds> waits() const {
    std::vector<milliseconds> out;
    for (auto wait : wait_clock_->waits()) out.push_back(std::chrono::duration_cast<milliseconds>(wait));
    return out;
  }

  // Lets the restore delay pass and waits until the clipboard holds `text` again.
  bool restored_after(milliseconds delay, const std::optional<std::string>& text) {
    restore_clock_->advance(delay);
    return eventually([&] { return desktop_->clipboard_text() == text; });
  }

  std::function<void(milliseconds)> during_wait;
  std::shared_ptr<tavrelo::testing::VirtualTimeClock> wait_clock_ =
      std::make_shared<tavrelo::testing::VirtualTimeClock>();
  std::shared_ptr<ManualClock> restore_clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<Injector> injector_;
};

}  // namespace tavrelo::clipboard::tests
