#include "clipboard/support/monitor_fixture.h"

#include "clipboard/capture/capture_flags.h"
#include "clipboard/capture/taken_changes.h"
#include "support/sim_platform.h"

namespace tavrelo::clipboard::tests {

void MonitorTest::SetUp() {
  HistoryTest::SetUp();
  platform_ = tavrelo::testing::make_sim_platform(temp_, clock_);
  ASSERT_TRUE(platform_);
  desktop_ = platform_->sim();
  forget_own_clipboard_writes();
  forget_taken_changes();
  monitor_ = std::make_unique<ClipboardMonitor>(*platform_, *clock_);
}

void MonitorTest::TearDown() {
  monitor_.reset();
  platform_.reset();
  HistoryTest::TearDown();
}

platform::sim::AppInfo MonitorTest::start_app(std::string exe, std::u16string title, bool own) {
  platform::sim::AppSetup setup;
  setup.exe_name = std::move(exe);
  setup.title = std::move(title);
  setup.own_process = own;
  return desktop_->create_app(std::move(setup));
}

void MonitorTest::await_updates(std::uint64_t count) {
  ASSERT_TRUE(eventually([&] { return monitor_->updates_seen() >= count; })) << monitor_->updates_seen();
}

void MonitorTest::settle() {
  const std::uint64_t before = monitor_->changes_handled();
  advance(kDebounce);
  ASSERT_TRUE(eventually([&] { return monitor_->changes_handled() > before; }));
}

platform::Bytes MonitorTest::html_format(const std::string& fragment) {
  const std::string prefix = "<html><body><!--StartFragment-->";
  const std::string suffix = "<!--EndFragment--></body></html>";
  const auto number = [](std::size_t value) {
    std::string digits = std::to_string(value);
    return std::string(10 - digits.size(), '0') + digits;
  };
  const std::size_t header_size = std::string(
                                      "Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\n"
                                      "StartFragment:0000000000\r\nEndFragment:0000000000\r\n")
                                      .size();
  const std::size_t start = header_size + prefix.size();
  const std::size_t end = start + fragment.size();
  const std::string payload = "Version:0.9\r\nStartHTML:" + number(header_size) +
                              "\r\nEndHTML:" + number(end + suffix.size()) +
                              "\r\nStartFragment:" + number(start) + "\r\nEndFragment:" + number(end) +
                              "\r\n" + prefix + fragment + suffix;
  return platform::Bytes(payload.begin(), payload.end());
}

std::vector<std::vector<std::string>> MonitorTest::entries() {
  return rows(
      "SELECT content, content_type, source_app, source_app_path, html_content, image_data, use_count "
      "FROM clipboard_history ORDER BY id",
      7);
}

}  // namespace tavrelo::clipboard::tests
