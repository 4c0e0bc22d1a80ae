#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clipboard/capture/clipboard_monitor.h"
#include "clipboard/support/history_fixture.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"

namespace tavrelo::clipboard::tests {

// The history on a simulated desktop with the clipboard monitor running, all on one manual clock.
class MonitorTest : public HistoryTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::sim::AppInfo start_app(std::string exe, std::u16string title = u"Untitled", bool own = false);
  // Waits until the monitor has taken in `count` updates in all.
  void await_updates(std::uint64_t count);
  // Lets the debounce run out and waits for the handling of the change.
  void settle();
  // An "HTML Format" payload around `fragment`.
  static platform::Bytes html_format(const std::string& fragment);

  // content, content_type, source_app, source_app_path, html_content, image_data, use_count
  std::vector<std::vector<std::string>> entries();

  std::unique_ptr<platform::Platform> platform_;
  platform::sim::SimDesktop* desktop_ = nullptr;
  std::unique_ptr<ClipboardMonitor> monitor_;
};

}  // namespace tavrelo::clipboard::tests
