#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gtk_host.h"
#include "support/window_manager.h"
#include "x_probe.h"

namespace tavrelo::host::tests {

// A window of 420 x 300 at (40, 50) showing the fixture page as `label`.
WindowOptions window_options(std::string label);

// Real windows of a host on the test's X server, and what the test sees of them there.
class GtkWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Creates the window on the main thread and waits until it is on the X server.
  std::uint64_t open(const WindowOptions& options);
  bool page_called_from(const std::string& label);
  // Once shown in full: a window waiting for its page to paint shows one pixel of itself, or
  // nothing under a compositor.
  bool shown_in_full(std::uint64_t window);
  // Once the X server has answered everything asked so far, the main loop has handled the events
  // it sent before: the registry has heard what the desktop said.
  void settle_x_events();
  // Openbox on the test's server (with a compositing manager beside it when asked), as users have
  // their desktop; started before the host.
  ::testing::AssertionResult start_window_manager(bool compositing);

  std::unique_ptr<::tavrelo::testing::WindowManager> manager_;
  std::unique_ptr<GtkHost> host_;
  std::unique_ptr<XProbe> probe_;
};

}  // namespace tavrelo::host::tests
