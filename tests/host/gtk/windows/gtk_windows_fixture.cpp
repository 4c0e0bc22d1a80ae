#include "gtk_windows_fixture.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "support/xvfb_display.h"

namespace tavrelo::host::tests {

WindowOptions window_options(std::string label) {
  WindowOptions options;
  options.label = std::move(label);
  options.url = "/?window=" + options.label;
  options.title = "Tavrelo " + options.label;
  options.inner_size = {420, 300};
  options.position = LogicalPosition{40, 50};
  return options;
}

void GtkWindowsTest::SetUp() {
#ifdef TAVRELO_SANITIZER_BUILD
  GTEST_SKIP() << "GTK and WebKit are not built with the sanitizers";
#endif
  host_ = std::make_unique<GtkHost>();
  ASSERT_TRUE(host_->started()) << host_->failure();
  // After the host: the private server's DISPLAY is set by then.
  probe_ = std::make_unique<XProbe>();
  ASSERT_TRUE(probe_->connected());
}

std::uint64_t GtkWindowsTest::open(const WindowOptions& options) {
  EXPECT_TRUE(host_->on_main([&] { return host_->windows().create(options); }).ok());
  std::optional<std::uint64_t> handle;
  EXPECT_TRUE(eventually([&] { return (handle = host_->host().native_handle(options.label)).has_value(); }));
  return handle.value_or(0);
}

bool GtkWindowsTest::page_called_from(const std::string& label) {
  const std::vector<std::string> calls = host_->calls();
  return std::find(calls.begin(), calls.end(), label) != calls.end();
}

bool GtkWindowsTest::shown_in_full(std::uint64_t window) {
  const std::optional<XGeometry> shape = probe_->shape_extents(window);
  const std::optional<std::uint32_t> opacity = probe_->opacity(window);
  return probe_->is_viewable(window) && shape && shape->width > 1 && shape->height > 1 &&
         (!opacity || *opacity > 0);
}

void GtkWindowsTest::settle_x_events() {
  ASSERT_TRUE(host_
                  ->on_main([] {
                    gdk_display_sync(gdk_display_get_default());
                    return Status{};
                  })
                  .ok());
  for (int turn = 0; turn < 3; ++turn) ASSERT_TRUE(host_->on_main([] { return Status{}; }).ok());
}

::testing::AssertionResult GtkWindowsTest::start_window_manager(bool compositing) {
  manager_ = std::make_unique<::tavrelo::testing::WindowManager>(
      ::tavrelo::testing::shared_xvfb_display().name(), compositing);
  if (!manager_->running()) return ::testing::AssertionFailure() << "openbox did not start";
  return ::testing::AssertionSuccess();
}

}  // namespace tavrelo::host::tests
