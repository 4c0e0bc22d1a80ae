#include "setup/windows/input_form_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "setup/windows/window_side.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "variable/input/session_json.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;

// The input-form session store connected, through the program's window side, to headless host
// windows over a simulated desktop. Timers (the deferred notification, the idle close) run on a
// manual clock; the short waits of the show path and the focus return take real time.
class InputFormWindowTest : public ::testing::Test {
 protected:
  InputFormWindowTest() {
    platform_ = tavrelo::testing::make_sim_platform(temp_, real_clock_);
    desktop_ = platform_->sim();
    form_ = std::make_unique<WindowSide>(
        WindowSideParts{windows_,
                        events_,
                        main_,
                        shortcuts_,
                        *platform_,
                        runtime_,
                        real_clock_,
                        sessions_,
                        {},
                        {},
                        [this](std::string_view title, std::string_view body) {
                          notifications_.emplace_back(std::string(title) + ": " + std::string(body));
                        }});
    form_->connect_input_form();
  }
  ~InputFormWindowTest() override { form_.reset(); }

  platform::sim::AppInfo start_app(std::string exe) {
    platform::sim::AppSetup setup;
    setup.exe_name = std::move(exe);
    return desktop_->create_app(std::move(setup));
  }

  // Serves the main thread here until `done` holds (bounded).
  template <typename Done>
  bool pump_until(Done done) {
    for (int i = 0; i < 1000; ++i) {
      main_.run_pending();
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  std::future<Result<std::string>> resolve(std::string text) {
    return std::async(std::launch::async, [this, text] { return sessions_.resolve_input_variables(text); });
  }

  bool form_visible() const { return windows_.is_visible(kInputModalLabel).value_or(false); }

  // The one "input-variable-session-ready" the form receives next.
  std::optional<host::PageEvent> next_event(Clock::Duration wait = 5s) {
    return stream_->next(*real_clock_, wait);
  }

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::shared_ptr<Clock> real_clock_ = std::make_shared<RealClock>();
  std::shared_ptr<platform::Platform> platform_;
  platform::sim::SimDesktop* desktop_ = nullptr;
  host::WindowRegistry windows_;
  host::EventHub events_;
  host::MainThread main_;
  host::GlobalShortcuts shortcuts_;
  std::shared_ptr<host::EventSubscription> stream_ = events_.subscribe(std::string(kInputModalLabel));
  variable::InputSessionStore sessions_{{}, clock_};
  runtime::Runtime runtime_{2, 2, clock_};
  std::vector<std::string> notifications_;
  std::unique_ptr<WindowSide> form_;
};

TEST_F(InputFormWindowTest, AnswerFillsTheTextHidesTheFormAndGivesTheFocusBack) {
  const auto notepad = start_app("notepad.exe");
  auto expansion = resolve("Hi #{input:Name|Bob}");
  ASSERT_TRUE(pump_until([&] { return form_visible(); }));

  const auto window = windows_.state(kInputModalLabel);
  EXPECT_EQ(window->options.title, "Tavrelo Input");
  EXPECT_EQ(window->options.url, "/?window=input-modal");
  EXPECT_EQ(window->options.inner_size, (host::LogicalSize{600, 420}));
  EXPECT_FALSE(window->options.decorations || window->options.resizable || window->options.shadow);
  EXPECT_TRUE(window->options.transparent && window->options.always_on_top && window->options.skip_taskbar);
  EXPECT_TRUE(window->focused);
  EXPECT_EQ(form_->overlays().previous_foreground(), notepad.window);

  // A window built just now hears of its session once its page had a moment to listen.
  EXPECT_FALSE(next_event(0ms));
  clock_->advance(variable::kDeferredNotifyDelay);
  auto ready = next_event();
  ASSERT_TRUE(ready);
  const auto session = sessions_.pending_session();
  ASSERT_TRUE(session);
  EXPECT_EQ(*ready,
            (host::PageEvent{"input-variable-session-ready", variable::pending_session_json(*session)}));

  start_app("other.exe");  // the user's focus went elsewhere meanwhile
  ASSERT_TRUE(sessions_.answer_session(session->session_id, {"Ann"}).ok());
  EXPECT_EQ(*expansion.get(), "Hi Ann");
  EXPECT_FALSE(form_visible());
  EXPECT_EQ(platform_->windows().foreground_window(), notepad.window);
  EXPECT_EQ(form_->overlays().previous_foreground(), 0u);
  EXPECT_TRUE(form_->eviction().is_pending(kInputModalLabel));
}

TEST_F(InputFormWindowTest, AnAnswerWhoseApplicationCannotComeBackReachesNoWindowAndTellsTheUser) {
  const auto notepad = start_app("notepad.exe");
  auto expansion = resolve("Hi #{input:Name|Bob}");
  ASSERT_TRUE(pump_until([&] { return form_visible(); }));
  clock_->advance(variable::kDeferredNotifyDelay);
  ASSERT_TRUE(next_event());
  const auto session = sessions_.pending_session();
  ASSERT_TRUE(session);

  ASSERT_TRUE(desktop_->close_window(notepad.window));  // the user closed it meanwhile
  ASSERT_TRUE(sessions_.answer_session(session->session_id, {"Ann"}).ok());
  const Result<std::string> text = expansion.get();
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error_text(), "Target injection window was lost or closed");
  EXPECT_EQ(notifications_, std::vector<std::string>{"Tavrelo: Target injection window was lost or closed"});
  EXPECT_FALSE(sessions_.has_pending_session());
}

TEST_F(InputFormWindowTest, AShowCancelsTheIdleCloseWhichOtherwiseClosesTheHiddenFormAfter300Seconds) {
  start_app("notepad.exe");
  for (int round = 0; round < 2; ++round) {
    auto expansion = resolve("#{input:Name}");
    ASSERT_TRUE(pump_until([&] { return form_visible(); }));
    EXPECT_FALSE(form_->eviction().is_pending(kInputModalLabel));
    if (round == 0) clock_->advance(variable::kDeferredNotifyDelay);  // the second show reuses the window
    ASSERT_TRUE(next_event()) << "round " << round;
    ASSERT_TRUE(sessions_.submit_form({{"Name", "x"}}).ok());
    EXPECT_EQ(*expansion.get(), "x");
    clock_->advance(std::chrono::seconds(299));
  }
  EXPECT_TRUE(windows_.exists(kInputModalLabel));  // 299 s after the last hide
  clock_->advance(std::chrono::seconds(1));
  EXPECT_TRUE(pump_until([&] { return !windows_.exists(kInputModalLabel); }));
  EXPECT_FALSE(form_->eviction().is_pending(kInputModalLabel));
}

TEST_F(InputFormWindowTest, ClosingTheFormHidesItAndAPendingSessionKeepsItFromTheIdleClose) {
  start_app("notepad.exe");
  auto expansion = resolve("#{input:Name}");
  ASSERT_TRUE(pump_until([&] { return form_visible(); }));

  ASSERT_TRUE(windows_.close(kInputModalLabel).ok());
  EXPECT_TRUE(windows_.exists(kInputModalLabel));
  EXPECT_FALSE(form_visible());
  EXPECT_FALSE(form_->eviction().is_pending(kInputModalLabel));  // the session still waits

  sessions_.cancel_session(sessions_.pending_session()->session_id);
  EXPECT_EQ(expansion.get().error_text(), "Input variable session was cancelled");
  EXPECT_TRUE(form_->eviction().is_pending(kInputModalLabel));
}

}  // namespace
}  // namespace tavrelo::setup
