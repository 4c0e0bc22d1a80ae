// The picker in headless Chromium on a page of another origin, reporting over HTTP to the
// host's picker endpoint exactly as the picker window's script is given it. Skipped when
// Chromium is not installed.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "commands/system/inspect_commands.h"
#include "commands/router/router.h"
#include "host/host.h"
#include "window_model/labels.h"
#include "snippet_engine/inspect/support/chromium.h"
#include "snippet_engine/inspect/picker/picker_script.h"
#include "support/temp_dir.h"

namespace tavrelo::inspect {
namespace {

// Plays a pointer visit and a click on #total, then presses "Insert into Snippet" and, once
// the script has had its answer, reports whether a page script could see the endpoint.
constexpr const char* kPageBody = R"(<body>
<h1>Store</h1><div id="total">42 EUR</div><pre id="result"></pre>
<script>
window.addEventListener('load', function () {
  const root = document.getElementById('tavrelo-picker-root').shadowRoot;
  const total = document.getElementById('total');
  total.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
  total.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
  root.querySelector('.insert').click();
  const started = Date.now();
  (function wait() {
    const status = root.querySelector('.status').textContent;
    const label = root.querySelector('.insert').textContent;
    if (label === 'Inserting...' && Date.now() - started < 800) return setTimeout(wait, 20);
    document.getElementById('result').textContent = JSON.stringify({
      status: status, label: label, endpointVisible: window.__TAVRELO_PICKER_ENDPOINT__ !== undefined
    });
  })();
});
</script></body></html>)";

class PickerEndpointInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tests::chromium_installed()) GTEST_SKIP() << "Chromium is not installed";
    router_ = std::make_unique<commands::Router>(std::make_shared<commands::CommandRegistry>(), runtime_);
    host::HostOptions options;
    options.data_dir = temp_ / "data";
    host_ = std::make_unique<host::Host>(std::move(options), *router_, nullptr);
    ASSERT_TRUE(host_->start().ok());
    host::WindowOptions main;
    main.label = "main";
    ASSERT_TRUE(host_->windows().create(main).ok());

    // The remote page: served from another origin, with the picker window's initialization
    // script placed first, as the web view runs it.
    site_.Get("/shop", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(picker_script_mutex_);
      response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script>" + picker_script_ +
                               "</script></head>" + kPageBody,
                           "text/html");
    });
    site_port_ = site_.bind_to_any_port("127.0.0.1");
    site_thread_ = std::thread([this] { site_.listen_after_bind(); });
    while (!site_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void TearDown() override {
    if (site_thread_.joinable()) {
      site_.stop();
      site_thread_.join();
    }
  }

  // Opens the picker window on the page and keeps the script the web view would run in it.
  void open_picker() {
    ASSERT_TRUE(host_->inspect_desktop()->create_picker_window(page_url(), picker_script()).ok());
    std::string script = host_->windows().state(host::kInspectPickerLabel)->options.initialization_script;
    std::lock_guard lock(picker_script_mutex_);
    picker_script_ = std::move(script);
  }

  std::string page_url() const { return "http://127.0.0.1:" + std::to_string(site_port_) + "/shop"; }

  ::tavrelo::testing::TempDir temp_;
  std::mutex picker_script_mutex_;  // the site's thread reads the script
  std::string picker_script_;
  runtime::Runtime runtime_{1, 1};
  std::unique_ptr<commands::Router> router_;
  std::unique_ptr<host::Host> host_;
  httplib::Server site_;
  std::thread site_thread_;
  int site_port_ = 0;
};

TEST_F(PickerEndpointInBrowser, SelectionTravelsFromTheRemotePageToEveryWindow) {
  open_picker();
  auto stream = host_->events().subscribe("main");

  const Json result = tests::fixture_result(tests::dump_dom(page_url(), temp_ / "profile"));
  ASSERT_TRUE(result.is_object()) << "the page produced no result";
  EXPECT_EQ(result["endpointVisible"], false);

  ManualClock clock;
  const auto event = stream->next(clock, Clock::Duration::zero());
  ASSERT_TRUE(event.has_value()) << "no selection arrived; the page's status: " << result["status"];
  EXPECT_EQ(event->name, "tavrelo:inspect-element-selected");
  EXPECT_EQ(event->payload, (Json{{"url", page_url()}, {"selector", "#total"}, {"content", "42 EUR"}}));
  EXPECT_FALSE(host_->windows().exists(host::kInspectPickerLabel));
}

TEST_F(PickerEndpointInBrowser, ClosedPickersPageIsTurnedAwayAndSaysWhy) {
  open_picker();
  ASSERT_TRUE(host_->inspect_desktop()->destroy_window(host::kInspectPickerLabel).ok());
  auto stream = host_->events().subscribe("main");

  const Json result = tests::fixture_result(tests::dump_dom(page_url(), temp_ / "profile"));
  ASSERT_TRUE(result.is_object()) << "the page produced no result";
  EXPECT_EQ(result["status"], "Failed to insert: Missing or invalid picker token");
  EXPECT_EQ(result["label"], "Insert into Snippet");
  ManualClock clock;
  EXPECT_FALSE(stream->next(clock, Clock::Duration::zero()).has_value());
}

}  // namespace
}  // namespace tavrelo::inspect
