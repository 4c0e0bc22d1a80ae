#include "services/magic_menu/insertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "injection/platform_injector.h"
#include "desktop/feedback_sounds/sound_files.h"
#include "window_model/main_thread.h"
#include "host/desktop/notifications.h"
#include "platform/sim/sim_desktop.h"
#include "desktop/feedback_sounds/feedback_sounds.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "support/virtual_time_clock.h"

namespace tavrelo::magic_menu {
namespace {

using namespace std::chrono_literals;
using testing::VirtualTimeClock;

constexpr std::string_view kWarnLine =
    "[WARN] [tavrelo_lib::services::magic_menu::insertion] [INSERT] The target window was lost or closed; "
    "nothing was inserted\n";

// A menu insertion over a simulated desktop: the real focus return, injector and feedback sounds.
// The focus return and the injector wait on clocks that take no real time (each wait lets the
// desktop process its input); the desktop itself, and so every sound, runs on a manual clock.
class InsertionTest : public ::testing::Test {
 protected:
  InsertionTest() {
    tavrelo::testing::write_sound_files(temp_ / "resources");
    sounds_ = std::make_shared<services::FeedbackSounds>(services::SoundStore::load(temp_ / "resources"),
                                                         platform_->audio(), desktop_clock_,
                                                         [](std::string_view) { return std::nullopt; });
    for (const auto& clock : {focus_clock_, inject_clock_})
      clock->set_on_wait([this](auto) { desktop_->settle(); });
    clipboard::PlatformInjectorOptions options;
    options.clock = inject_clock_;
    options.restore_clock = std::make_shared<ManualClock>();
    injector_ = clipboard::make_platform_injector(*platform_, std::move(options));
  }
  ~InsertionTest() override {
    insertions_.reset();
    sounds_->stop();
  }

  MenuInsertions& insertions() {
    if (!insertions_) {
      InsertionServices services;
      services.restore_previous_foreground = [this] { return overlays_.restore_previous_foreground(); };
      services.play_insert_sound = [this] { sounds_->play_insert_sound(); };
      services.inject_text = [this](std::string_view text) { injector_->inject_text(text); };
      services.run_substitution = [this](const trigger::SubstitutionRequest& request) {
        substitutions_.push_back(request);
        foreground_at_substitution_ = platform_->windows().foreground_window();
      };
      services.notify = [this](std::string_view title, std::string_view body) {
        notifications_.notify(std::string(title), std::string(body));
      };
      insertions_ = std::make_unique<MenuInsertions>(std::move(services), runtime_);
    }
    return *insertions_;
  }

  platform::sim::AppInfo start_app(std::string exe) {
    platform::sim::AppSetup setup;
    setup.exe_name = std::move(exe);
    return desktop_->create_app(std::move(setup));
  }

  // The menu was opened over `target` and the focus then went to another application.
  platform::sim::AppInfo menu_opened_over(const platform::sim::AppInfo& target) {
    desktop_->focus(target.window);
    overlays_.remember_previous_foreground();
    return start_app("other.exe");
  }

  std::vector<std::chrono::milliseconds> focus_waits() const {
    std::vector<std::chrono::milliseconds> out;
    for (auto wait : focus_clock_->waits())
      out.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(wait));
    return out;
  }

  // The sounds the desktop was given, once every sound started has reached it (bounded, real
  // time). A started sound keeps playing: the desktop clock never moves here.
  std::vector<std::string> played_sounds() {
    for (int step = 0; step < 2000 && sounds_->playing() > desktop_->played_sounds().size(); ++step)
      std::this_thread::sleep_for(1ms);
    std::vector<std::string> names;
    for (const auto& sound : desktop_->played_sounds()) names.push_back(sound.name);
    return names;
  }

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> desktop_clock_ = std::make_shared<ManualClock>();
  std::shared_ptr<VirtualTimeClock> focus_clock_ = std::make_shared<VirtualTimeClock>();
  std::shared_ptr<VirtualTimeClock> inject_clock_ = std::make_shared<VirtualTimeClock>();
  std::unique_ptr<platform::Platform> platform_ = tavrelo::testing::make_sim_platform(temp_, desktop_clock_);
  platform::sim::SimDesktop* desktop_ = platform_->sim();
  std::unique_ptr<clipboard::Injector> injector_;
  host::WindowRegistry windows_;
  host::MainThread main_;
  runtime::Runtime runtime_{1, 2, desktop_clock_};
  EvictionSafety safety_;
  IdleEviction eviction_{windows_, main_, runtime_, safety_, [](std::string_view) { return true; }};
  OverlayWindows overlays_{windows_, *platform_, eviction_, focus_clock_};
  std::shared_ptr<services::FeedbackSounds> sounds_;  // on the sound files the fixture writes
  host::Notifications notifications_{desktop_clock_};
  std::vector<trigger::SubstitutionRequest> substitutions_;
  platform::WindowHandle foreground_at_substitution_ = 0;
  std::unique_ptr<MenuInsertions> insertions_;
};

struct VerdictCase {
  FocusReturn verdict;
  bool inserted;
  std::vector<std::chrono::milliseconds> focus_waits;
};

class InsertionVerdictTest : public InsertionTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(InsertionVerdictTest, TheTextGoesInWithItsSoundUnlessTheTargetWasLostThenTheUserIsTold) {
  const VerdictCase& row = GetParam();
  const auto notepad = start_app("notepad.exe");
  std::optional<platform::sim::AppInfo> other;
  if (row.verdict != FocusReturn::no_target) other = menu_opened_over(notepad);
  if (row.verdict == FocusReturn::lost) desktop_->refuse_foreground(kFocusReturnAttempts);

  ::testing::internal::CaptureStderr();
  insertions().insert_text_into_previous_window("code-482913");
  insertions().wait_idle();
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(desktop_->app_text(notepad.window), row.inserted ? "code-482913" : "");
  if (other) {
    EXPECT_EQ(desktop_->app_text(other->window), "");
  }
  EXPECT_EQ(played_sounds(),
            row.inserted ? std::vector<std::string>{"sound_snippet.ogg"} : std::vector<std::string>{});
  const auto shown = notifications_.shown();
  if (row.inserted) {
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(log.find("[INSERT]"), std::string::npos);
  } else {
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Tavrelo");
    EXPECT_EQ(shown[0].body, "Target injection window was lost or closed");
    EXPECT_NE(log.find(kWarnLine), std::string::npos) << log;
  }
  EXPECT_EQ(log.find("482913"), std::string::npos) << "the item must never reach the log";
  EXPECT_EQ(focus_waits(), row.focus_waits);
  EXPECT_EQ(overlays_.previous_foreground(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, InsertionVerdictTest,
    ::testing::Values(
        // Nothing remembered: straight into the window in front, without the 30 ms settle.
        VerdictCase{FocusReturn::no_target, true, {}},
        // Back at the first attempt: 15 ms, then the 30 ms settle.
        VerdictCase{FocusReturn::returned, true, {15ms, 30ms}},
        // Kept from the front through every attempt.
        VerdictCase{
            FocusReturn::lost, false, {15ms, 15ms, 15ms, 15ms, 15ms, 15ms, 15ms, 15ms, 15ms, 15ms, 30ms}}),
    [](const auto& info) {
      switch (info.param.verdict) {
        case FocusReturn::no_target:
          return std::string("NoTarget");
        case FocusReturn::returned:
          return std::string("Returned");
        case FocusReturn::lost:
          return std::string("Lost");
      }
      return std::string();
    });

TEST_F(InsertionTest, ASnippetGoesToTheSubstitutionEngineAsAManualRequestOnceItsWindowIsBack) {
  const auto notepad = start_app("notepad.exe");
  menu_opened_over(notepad);
  snippets::Snippet snippet;
  snippet.uuid = "s-1";
  snippet.keyword = "sig";
  snippet.snippet = "Best regards";
  insertions().insert_snippet_into_previous_window(snippet);
  insertions().wait_idle();

  ASSERT_EQ(substitutions_.size(), 1u);
  const trigger::SubstitutionRequest& request = substitutions_[0];
  EXPECT_EQ(request.snippet, snippet);
  EXPECT_TRUE(request.is_manual);
  EXPECT_FALSE(request.trailing_space);
  EXPECT_EQ(request.case_style, trigger::CaseStyle::Original);
  EXPECT_FALSE(request.dry_run);
  EXPECT_TRUE(request.typed_ahead.empty());
  EXPECT_EQ(foreground_at_substitution_, notepad.window);
  EXPECT_EQ(played_sounds(), std::vector<std::string>{"sound_snippet.ogg"});
}

TEST_F(InsertionTest, ASnippetWhoseWindowWasLostIsNotSubstituted) {
  const auto notepad = start_app("notepad.exe");
  menu_opened_over(notepad);
  desktop_->refuse_foreground(kFocusReturnAttempts);
  ::testing::internal::CaptureStderr();
  insertions().insert_snippet_into_previous_window(snippets::Snippet{});
  insertions().wait_idle();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(kWarnLine), std::string::npos);
  EXPECT_TRUE(substitutions_.empty());
  EXPECT_TRUE(played_sounds().empty());
  EXPECT_EQ(notifications_.shown().size(), 1u);
}

TEST_F(InsertionTest, InsertionsRunInTheBackgroundAndTheOwnerWaitsForThem) {
  std::mutex mutex;
  std::vector<std::string> injected;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  InsertionServices services;
  std::atomic<int> waiting{0};
  services.restore_previous_foreground = [released, &waiting] {
    ++waiting;
    released.wait();
    return FocusReturn::no_target;
  };
  services.play_insert_sound = [] {};
  services.inject_text = [&](std::string_view text) {
    std::lock_guard lock(mutex);
    injected.emplace_back(text);
  };
  auto insertions = std::make_unique<MenuInsertions>(std::move(services), runtime_);
  insertions->insert_text_into_previous_window("a");
  insertions->insert_text_into_previous_window("b");
  // Not one behind the other: both wait for their window at once.
  for (int step = 0; step < 2000 && waiting.load() < 2; ++step) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(waiting.load(), 2);
  auto closing = std::async(std::launch::async, [&] { insertions.reset(); });
  EXPECT_EQ(closing.wait_for(50ms), std::future_status::timeout);
  release.set_value();
  closing.get();
  std::ranges::sort(injected);
  EXPECT_EQ(injected, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace tavrelo::magic_menu
