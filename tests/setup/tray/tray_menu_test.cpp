#include "setup/tray/tray_menu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "keyboard/own_windows.h"
#include "popups/eviction_safety.h"
#include "setup/tray/explorer_watcher.h"
#include "setup/windows/main_window.h"
#include "utils/clock.h"
#include "utils/threads/quitting.h"
#include "utils/threads/runtime.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// The tray over headless windows. Idle-close timers run on a manual clock that never moves, so a
// scheduled close stays pending; the tray's events wait for the test to serve the main thread.
class TrayMenuTest : public ::testing::Test {
 protected:
  TrayMenuTest() { keyboard::focused_own_windows().clear_if_not_empty(); }

  ~TrayMenuTest() override {
    is_quitting().store(false);
    keyboard::focused_own_windows().clear_if_not_empty();
  }

  // The main window as the program leaves it after the page said it may be closed while hidden.
  void create_main() {
    host::WindowOptions options;
    options.label = "main";
    options.visible = false;
    ASSERT_TRUE(windows_.create(options).ok());
    magic_menu::EvictionSafetyReport safe;
    safe.generation = safety_.current_generation("main");
    safe.revision = ++revision_;
    safe.initialized = true;
    safe.safe_to_evict = true;
    ASSERT_TRUE(safety_.store("main", safe).accepted);
  }

  std::optional<host::WindowState> main_state() const { return windows_.state("main"); }

  // A click on a menu item, served on the main thread.
  void pick(std::string_view item) {
    ASSERT_TRUE(tray_.click(item).ok());
    EXPECT_EQ(main_.run_pending(), 1u);
  }

  host::WindowRegistry windows_;
  host::MainThread main_;
  std::shared_ptr<ManualClock> timers_ = std::make_shared<ManualClock>();
  runtime::Runtime runtime_{1, 1, timers_};
  magic_menu::EvictionSafety safety_;
  magic_menu::IdleEviction eviction_{windows_, main_, runtime_, safety_, nullptr};
  std::uint64_t revision_ = 0;
  int exits_ = 0;
  std::shared_ptr<std::atomic<bool>> expander_ = std::make_shared<std::atomic<bool>>(true);
  std::function<Result<bool>()> recreate_ = [this] { return recreate_main_window({windows_, {}, {}}); };
  host::Tray tray_;
  TrayTargets targets_{
      tray_, windows_, main_, eviction_, [this] { return recreate_(); }, [this] { ++exits_; }, expander_};
};

TEST_F(TrayMenuTest, TheMenuHasItsThreeCommandsAroundASeparatorAndTheExpanderTicked) {
  ASSERT_TRUE(create_initial_tray(targets_).ok());
  EXPECT_EQ(tray_.icon_id(), "tavrelo_tray");
  EXPECT_EQ(tray_.tooltip(), "Tavrelo — Smart Snippet Expander");
  EXPECT_TRUE(tray_.visible());
  EXPECT_EQ(tray_.items(), (std::vector<host::TrayItem>{
                               {"show_hide", "👁️ Show / Hide Window", true, std::nullopt},
                               {"toggle_expander", "⌨️ Text Expander Active", true, true},
                               host::tray_separator(),
                               {"quit", "🚪 Quit Tavrelo", true, std::nullopt},
                           }));
}

TEST_F(TrayMenuTest, ShowHideHidesOnlyAWindowInFrontAndBringsEveryOtherForward) {
  struct Case {
    std::string name;
    bool visible;
    bool minimized;
    bool focused;
    bool hides;
  };
  const Case cases[] = {
      {"shown, focused", true, false, true, true},
      {"shown behind another window", true, false, false, false},
      {"minimised", true, true, false, false},
      {"hidden", false, false, false, false},
  };
  create_main();
  ASSERT_TRUE(create_initial_tray(targets_).ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.visible) {
      ASSERT_TRUE(windows_.show("main").ok());
    }
    if (c.focused) {
      ASSERT_TRUE(windows_.set_focus("main").ok());
      keyboard::focused_own_windows().gained("main");
    }
    if (c.minimized) {
      ASSERT_TRUE(windows_.minimize("main").ok());
    }
    // A window brought forward had its close pending; the one hidden had none.
    if (!c.hides) eviction_.schedule("main");
    ASSERT_EQ(eviction_.is_pending("main"), !c.hides);

    ::testing::internal::CaptureStderr();
    pick("show_hide");
    const std::string logged = ::testing::internal::GetCapturedStderr();
    const auto main = main_state();
    ASSERT_TRUE(main);
    if (c.hides) {
      EXPECT_FALSE(main->visible);
      EXPECT_FALSE(main->focused);
      EXPECT_TRUE(eviction_.is_pending("main")) << "the hidden window may go once idle";
      EXPECT_TRUE(keyboard::focused_own_windows().empty());
    } else {
      EXPECT_TRUE(main->visible && main->focused && !main->minimized);
      EXPECT_FALSE(eviction_.is_pending("main"));
      EXPECT_TRUE(contains(logged, "[PERF] eviction_cancelled label=main reason=show")) << logged;
    }
    ASSERT_TRUE(windows_.hide("main").ok());
    keyboard::focused_own_windows().clear_if_not_empty();
  }
}

TEST_F(TrayMenuTest, ALeftClickHidesTheWindowInFrontAndTheNextOneBringsItBack) {
  create_main();
  ASSERT_TRUE(windows_.show("main").ok());
  ASSERT_TRUE(windows_.set_focus("main").ok());
  ASSERT_TRUE(create_initial_tray(targets_).ok());
  const host::TrayIconEvent left_up{};
  ASSERT_TRUE(tray_.icon_event(left_up).ok());
  EXPECT_EQ(main_.run_pending(), 1u);
  EXPECT_FALSE(main_state()->visible);
  EXPECT_TRUE(eviction_.is_pending("main"));

  ASSERT_TRUE(tray_.icon_event(left_up).ok());
  EXPECT_EQ(main_.run_pending(), 1u);
  EXPECT_TRUE(main_state()->visible && main_state()->focused);
  EXPECT_FALSE(eviction_.is_pending("main"));
}

TEST_F(TrayMenuTest, EveryOtherPointerEventIsIgnored) {
  using host::TrayButtonState;
  using host::TrayIconEventKind;
  using host::TrayMouseButton;
  const host::TrayIconEvent ignored[] = {
      {TrayIconEventKind::click, TrayMouseButton::left, TrayButtonState::down},
      {TrayIconEventKind::click, TrayMouseButton::right, TrayButtonState::up},
      {TrayIconEventKind::click, TrayMouseButton::middle, TrayButtonState::up},
      {TrayIconEventKind::double_click, TrayMouseButton::left, TrayButtonState::up},
      {TrayIconEventKind::hover, TrayMouseButton::left, TrayButtonState::up},
  };
  create_main();
  ASSERT_TRUE(windows_.show("main").ok());
  ASSERT_TRUE(windows_.set_focus("main").ok());
  ASSERT_TRUE(create_initial_tray(targets_).ok());
  for (const host::TrayIconEvent& event : ignored) {
    ASSERT_TRUE(tray_.icon_event(event).ok());
    main_.run_pending();
    EXPECT_TRUE(main_state()->visible && main_state()->focused);
  }
}

TEST_F(TrayMenuTest, AClosedMainWindowIsBuiltAgainAndAFailedBuildIsLogged) {
  ASSERT_TRUE(create_initial_tray(targets_).ok());
  pick("show_hide");
  ASSERT_TRUE(main_state());
  EXPECT_TRUE(main_state()->visible);

  ASSERT_TRUE(windows_.destroy("main").ok());
  recreate_ = [] { return Result<bool>(Error("Failed to recreate main window: no display")); };
  ::testing::internal::CaptureStderr();
  pick("show_hide");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(logged,
                       "[ERROR] [tavrelo_lib::tray] [TRAY] main window recreation failed: Failed to "
                       "recreate main window: no display"))
      << logged;
  EXPECT_FALSE(windows_.exists("main"));
}

TEST_F(TrayMenuTest, TheExpanderItemSwitchesExpansionAndNamesTheStateTwiceBackToOn) {
  ASSERT_TRUE(create_initial_tray(targets_).ok());
  pick("toggle_expander");
  EXPECT_FALSE(expander_->load());
  EXPECT_EQ(tray_.item("toggle_expander"),
            (host::TrayItem{"toggle_expander", "⏸ Text Expander Paused", true, false}));
  pick("toggle_expander");
  EXPECT_TRUE(expander_->load());
  EXPECT_EQ(tray_.item("toggle_expander"),
            (host::TrayItem{"toggle_expander", "⌨️ Text Expander Active", true, true}));
}

TEST_F(TrayMenuTest, AMenuRebuiltBetweenTheClickAndItsHandlingEndsAsTheExpanderStands) {
  ASSERT_TRUE(create_initial_tray(targets_).ok());
  ASSERT_TRUE(tray_.click("toggle_expander").ok());  // the menu ticks off; the pause waits on the main thread
  ASSERT_TRUE(rebuild_tray(targets_).ok());          // a shell restart meanwhile: built while still on
  EXPECT_EQ(main_.run_pending(), 1u);
  EXPECT_FALSE(expander_->load());
  EXPECT_EQ(tray_.item("toggle_expander"),
            (host::TrayItem{"toggle_expander", "⏸ Text Expander Paused", true, false}));
}

TEST_F(TrayMenuTest, QuitCancelsThePendingClosesRemovesTheIconAndExits) {
  struct Case {
    std::vector<std::string> hidden;
    const char* record;  // none when nothing was pending
  };
  const Case cases[] = {
      {{}, nullptr},
      {{"clipboard-menu", "tasks-menu"}, "[PERF] eviction_cancelled label=<all> reason=quit count=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hidden.size());
    is_quitting().store(false);
    exits_ = 0;
    for (const std::string& label : c.hidden) {
      ASSERT_TRUE(windows_.create(host::WindowOptions{.label = label, .visible = false}).ok());
      eviction_.schedule(label);
    }
    ASSERT_TRUE(create_initial_tray(targets_).ok());
    ::testing::internal::CaptureStderr();
    pick("quit");
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(is_quitting().load());
    EXPECT_EQ(exits_, 1);
    EXPECT_EQ(tray_.icon_id(), std::nullopt);
    for (const std::string& label : c.hidden) EXPECT_FALSE(eviction_.is_pending(label));
    if (c.record) {
      EXPECT_TRUE(contains(logged, std::string("[INFO] [tavrelo::perf] ") + c.record)) << logged;
    } else {
      EXPECT_FALSE(contains(logged, "eviction_cancelled")) << logged;
    }
  }
}

// The Explorer watcher on its thread; each rebuild it makes is reported to the test.
class ExplorerWatcherTest : public TrayMenuTest {
 protected:
  void start(RebuildTray rebuild) {
    watcher_ = start_explorer_watcher(tray_, [this, rebuild = std::move(rebuild)] {
      Status rebuilt = rebuild();
      rebuilds_.push(rebuilt.ok());
      return rebuilt;
    });
    ASSERT_TRUE(watcher_);
  }

  // Waits for the watcher's next rebuild (bounded: a missing one fails rather than hangs).
  std::optional<bool> next_rebuild() { return rebuilds_.pop(); }

  // Rebuild outcomes handed over from the watcher's thread.
  class Outcomes {
   public:
    void push(bool ok) {
      std::lock_guard lock(mutex_);
      outcomes_.push_back(ok);
      arrived_.notify_all();
    }
    std::optional<bool> pop() {
      std::unique_lock lock(mutex_);
      if (!arrived_.wait_for(lock, 10s, [this] { return !outcomes_.empty(); })) return std::nullopt;
      const bool ok = outcomes_.front();
      outcomes_.erase(outcomes_.begin());
      return ok;
    }

   private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<bool> outcomes_;
  };

  Outcomes rebuilds_;
  std::optional<std::jthread> watcher_;  // joined before the tray it listens to goes
};

TEST_F(ExplorerWatcherTest, AShellRestartBringsTheTrayBackWithTheSwitchAsItStandsAndItsQuitWritesNoRecord) {
  ASSERT_TRUE(create_initial_tray(targets_).ok());
  pick("toggle_expander");  // paused
  ::testing::internal::CaptureStderr();
  start([this] { return rebuild_tray(targets_); });
  tray_.broadcast_taskbar_created();
  const std::optional<bool> rebuilt = next_rebuild();
  ASSERT_EQ(rebuilt, true);

  EXPECT_TRUE(tray_.visible());
  EXPECT_EQ(tray_.icon_id(), "tavrelo_tray");
  EXPECT_EQ(tray_.tooltip(), "Tavrelo — Smart Snippet Expander");
  EXPECT_EQ(tray_.items(), tray_menu_items(false));
  // Rebuilt while paused, it says so rather than claiming expansion is on.
  EXPECT_EQ(tray_.item("toggle_expander")->text, "⏸ Text Expander Paused");

  pick("toggle_expander");  // the rebuilt menu switches too
  EXPECT_TRUE(expander_->load());
  EXPECT_EQ(tray_.item("toggle_expander")->checked, true);

  ASSERT_TRUE(windows_.create(host::WindowOptions{.label = "clipboard-menu", .visible = false}).ok());
  eviction_.schedule("clipboard-menu");
  pick("quit");
  EXPECT_TRUE(is_quitting().load());
  EXPECT_EQ(exits_, 1);
  EXPECT_TRUE(eviction_.is_pending("clipboard-menu")) << "only the first tray's quit cancels";
  EXPECT_EQ(tray_.icon_id(), "tavrelo_tray") << "only the first tray's quit removes the icon";
  // The watcher sees the quit at the next broadcast and ends without building the icon again.
  tray_.broadcast_taskbar_created();
  watcher_->join();
  const std::string logged = ::testing::internal::GetCapturedStderr();

  EXPECT_FALSE(contains(logged, "eviction_cancelled")) << logged;
  EXPECT_FALSE(tray_.visible());
  const char* const expected[] = {
      "[INFO] [tavrelo_lib::setup::explorer_watcher] [TRAY] Tray restart watcher started (TaskbarCreated "
      "msg=49319)",
      "[INFO] [tavrelo_lib::setup::explorer_watcher] [TRAY] TaskbarCreated received — Explorer restarted. "
      "Rebuilding tray icon.",
      "[INFO] [tavrelo_lib::setup::explorer_watcher] [TRAY] Tray icon successfully re-registered after "
      "Explorer "
      "restart.",
      "[SUPERVISOR] Thread 'explorer-watcher' completed normally.",
  };
  std::size_t from = 0;
  for (const char* line : expected) {
    const std::size_t at = logged.find(line, from);
    EXPECT_NE(at, std::string::npos) << line << "\nin\n" << logged;
    if (at != std::string::npos) from = at;
  }
  EXPECT_EQ(logged.find("TaskbarCreated received", logged.find("TaskbarCreated received") + 1),
            std::string::npos)
      << "no rebuild after the quit";
}

TEST_F(ExplorerWatcherTest, AFailedRebuildIsLoggedAndTheNextRestartTriesAgain) {
  ASSERT_TRUE(create_initial_tray(targets_).ok());
  std::atomic<bool> fail = true;
  ::testing::internal::CaptureStderr();
  start([this, &fail] { return fail ? Status(Error("shell not ready")) : rebuild_tray(targets_); });
  tray_.broadcast_taskbar_created();
  EXPECT_EQ(next_rebuild(), false);
  EXPECT_FALSE(tray_.visible());
  fail = false;
  tray_.broadcast_taskbar_created();
  EXPECT_EQ(next_rebuild(), true);
  EXPECT_TRUE(tray_.visible());
  watcher_.reset();  // a stop request ends the wait
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(logged,
                       "[ERROR] [tavrelo_lib::setup::explorer_watcher] [TRAY] Failed to re-register tray "
                       "icon: shell not ready"))
      << logged;
  EXPECT_TRUE(contains(logged, "[SUPERVISOR] Thread 'explorer-watcher' completed normally.")) << logged;
}

}  // namespace
}  // namespace tavrelo::setup
