#include "activity/capture/window_context.h"

#include <gtest/gtest.h>

#include "activity/input_counters.h"
#include "platform/sim/sim_desktop.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"

namespace tavrelo::activity {
namespace {

using platform::BrowserAddress;

TEST(BrowserUrl, TheDocumentWinsWhenItIsAnAddressElseTheAddressBarMustNameADottedHost) {
  struct Case {
    const char* name;
    BrowserAddress shown;
    std::optional<std::string> url;
  };
  const Case cases[] = {
      {"document address as read", {"https://Example.com/a?b", "other.org"}, "https://Example.com/a?b"},
      {"document with a scheme but no http",
       {"chrome-extension://abc", std::nullopt},
       "chrome-extension://abc"},
      {"document that is no address falls through",
       {"Welcome page", "example.com/path"},
       "https://example.com/path"},
      {"empty document falls through", {"", "http://x.org"}, "http://x.org"},
      {"bar keeps its own scheme", {std::nullopt, "https://news.site.net/x"}, "https://news.site.net/x"},
      {"file address taken at once", {std::nullopt, "file:///home/me/a.html"}, "file:///home/me/a.html"},
      {"bar with a port and user",
       {std::nullopt, "me@shop.example.com:8443/cart"},
       "https://me@shop.example.com:8443/cart"},
      {"search words are no address", {std::nullopt, "how to bake"}, std::nullopt},
      {"host without a dot", {std::nullopt, "localhost:3000/app"}, std::nullopt},
      {"host ending in a dot", {std::nullopt, "example.com./x"}, std::nullopt},
      {"blank bar", {std::nullopt, "   "}, std::nullopt},
      {"nothing shown", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(browser_url_from(c.shown), c.url);
  }
}

TEST(WindowTitleHash, IsTheLowerCaseSha256OfTheUtf8BytesAndNoneForNone) {
  EXPECT_EQ(hash_window_title(std::string("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hash_window_title(std::nullopt), std::nullopt);
}

class ActiveWindowContextTest : public ::testing::Test {
 protected:
  platform::sim::AppInfo start(std::string exe, std::u16string title, std::optional<std::string> bar = {},
                               std::optional<std::string> document = {}, bool elevated = false) {
    platform::sim::AppSetup setup;
    setup.exe_name = std::move(exe);
    setup.exe_path = "C:\\Apps\\" + setup.exe_name;
    setup.title = std::move(title);
    setup.browser_address = std::move(bar);
    setup.browser_document = std::move(document);
    setup.elevated = elevated;
    return desktop_->create_app(std::move(setup));
  }

  testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<platform::Platform> platform_ = testing::make_sim_platform(temp_, clock_);
  platform::sim::SimDesktop* desktop_ = platform_->sim();
};

TEST_F(ActiveWindowContextTest, DescribesTheAppInFrontWithAnAddressOnlyForBrowsers) {
  EXPECT_EQ(get_active_window_context(*platform_), std::nullopt);

  start("Notes.exe", u"Shopping list", "example.com/ignored");
  EXPECT_EQ(get_active_window_context(*platform_),
            (ActiveWindowContext{"Notes.exe", "Shopping list", std::nullopt}));

  start("MSEdge.exe", u"News – Édition", "news.example.org/today");
  EXPECT_EQ(get_active_window_context(*platform_),
            (ActiveWindowContext{"MSEdge.exe", "News – Édition", "https://news.example.org/today"}));

  // A process that cannot be opened has no name, so it cannot be told to be a browser.
  start("chrome.exe", u"Admin", "https://example.com", std::nullopt, true);
  EXPECT_EQ(get_active_window_context(*platform_), (ActiveWindowContext{"Unknown", "Admin", std::nullopt}));
}

TEST_F(ActiveWindowContextTest, WithOurOwnWindowInFrontTheWindowBelowItIsDescribed) {
  const auto page = desktop_->open_program_window(u"Tavrelo");
  desktop_->show_program_window(page, true);
  const auto alone = get_active_window_context(*platform_);
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->window_title, "Tavrelo");  // nothing else on the desktop: our own window

  start("firefox.exe", u"Docs", std::nullopt, "https://docs.example.com/");
  desktop_->show_program_window(page, true);
  EXPECT_EQ(get_active_window_context(*platform_),
            (ActiveWindowContext{"firefox.exe", "Docs", "https://docs.example.com/"}));

  // A second window of ours in between is stepped past as well.
  const auto second = desktop_->open_program_window(u"Tavrelo search");
  desktop_->show_program_window(second, true);
  desktop_->show_program_window(page, true);
  EXPECT_EQ(get_active_window_context(*platform_)->app_name, "firefox.exe");
}

TEST_F(ActiveWindowContextTest, TheStepBelowOurWindowStopsAfterTwentyWindows) {
  start("code.exe", u"Far below");
  const auto page = desktop_->open_program_window(u"Tavrelo");
  for (int i = 0; i < kOwnWindowSteps; ++i)
    desktop_->show_program_window(desktop_->open_program_window(u"Ours"), true);
  desktop_->show_program_window(page, true);
  EXPECT_EQ(get_active_window_context(*platform_)->window_title, "Tavrelo");
}

TEST(InputCounters, ASnapshotCountsSinceTheLastOneAndResets) {
  auto clock = std::make_shared<ManualClock>();
  set_process_clock(clock);
  take_input_counters();
  for (int i = 0; i < 5; ++i) record_keystroke(i % 2 == 0);
  record_pointer_event();
  clock->advance(std::chrono::milliseconds(61'900));
  EXPECT_EQ(take_input_counters(), (InputCountersSnapshot{5, 3, 1, 61}));
  clock->advance(std::chrono::seconds(15));
  EXPECT_EQ(take_input_counters(), (InputCountersSnapshot{0, 0, 0, 15}));
  set_process_clock(std::make_shared<RealClock>());
}

}  // namespace
}  // namespace tavrelo::activity
