#include "setup/windows/edge_dock_monitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "platform/manual_file_watcher.h"
#include "support/eventually.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;

host::Monitor monitor_at(std::int32_t x, host::PhysicalSize size) {
  host::Monitor monitor;
  monitor.name = "screen at " + std::to_string(x);
  monitor.bounds = {{x, 0}, size};
  monitor.work_area = {{x, 0}, {size.width, size.height - 40}};
  return monitor;
}

// The cursor as the test puts it.
class CursorScreens final : public platform::Screens {
 public:
  std::vector<platform::Monitor> monitors() override { return {}; }
  platform::Point cursor_position() override {
    std::lock_guard lock(mutex_);
    return cursor_;
  }
  void move_to(std::int32_t x, std::int32_t y) {
    std::lock_guard lock(mutex_);
    cursor_ = {x, y};
  }

 private:
  std::mutex mutex_;
  platform::Point cursor_{960, 540};
};

// A primary 1920 x 1080 screen and a second one to its right, an 800 x 600 main window, the
// docking preference on; the test serves the main thread after each pass.
class EdgeDockTest : public ::testing::Test {
 protected:
  EdgeDockTest() {
    windows_.set_monitors({monitor_at(0, {1920, 1080}), monitor_at(1920, {2560, 1440})});
    host::WindowOptions main;
    main.label = "main";
    main.inner_size = {800, 600};
    main.position = host::LogicalPosition{400, 200};
    EXPECT_TRUE(windows_.create(main).ok());
  }

  EdgeDockParts parts(DatabaseFileSignal* database_changes = nullptr) {
    return {windows_, main_, screens_,
            [this](std::string_view key) -> std::optional<std::string> {
              EXPECT_EQ(key, kEdgeDockingPreference);
              std::lock_guard lock(mutex_);
              ++reads_;
              return docking_;
            },
            database_changes};
  }
  int reads() {
    std::lock_guard lock(mutex_);
    return reads_;
  }
  void set_docking(std::optional<std::string> value) {
    std::lock_guard lock(mutex_);
    docking_ = std::move(value);
  }

  // One pass and the window changes it asked the main thread for.
  Clock::Duration pass() {
    Clock::Duration wait = monitor_.poll();
    main_.run_pending();
    return wait;
  }
  void move_window(std::int32_t x, std::int32_t y) {
    ASSERT_TRUE(windows_.set_position("main", host::PhysicalPosition{x, y}).ok());
  }
  // Docked on `side` after one pass from the window's place now.
  void dock(DockSide side) {
    EXPECT_EQ(pass(), kDockPollWhileWatching);
    ASSERT_EQ(monitor_.dock_side(), side);
  }
  bool visible() const { return windows_.state("main")->visible; }
  bool focused() const { return windows_.state("main")->focused; }

  host::WindowRegistry windows_;
  host::MainThread main_;
  CursorScreens screens_;
  std::mutex mutex_;
  std::optional<std::string> docking_ = "true";
  int reads_ = 0;
  EdgeDockMonitor monitor_{parts()};
};

TEST_F(EdgeDockTest, AWindowWithinEightPixelsOfAnEdgeOfItsMonitorHides) {
  struct Case {
    std::string name;
    host::PhysicalPosition position;
    DockSide side;
  };
  const Case cases[] = {
      {"8 px from the left", {8, 200}, DockSide::left},
      {"9 px from the left", {9, 200}, DockSide::none},
      {"8 px from the top", {400, 8}, DockSide::top},
      {"partly above the top", {400, -50}, DockSide::top},
      {"8 px from the right", {1920 - 800 - 8, 200}, DockSide::right},
      {"9 px from the right", {1920 - 800 - 9, 200}, DockSide::none},
      {"in a top-left corner", {3, 3}, DockSide::top},
      {"8 px from the second screen's left", {1920 + 8, 200}, DockSide::left},
      {"9 px from the second screen's left", {1920 + 9, 200}, DockSide::none},
      {"8 px from the second screen's right", {1920 + 2560 - 800 - 8, 200}, DockSide::right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EdgeDockMonitor monitor(parts());
    ASSERT_TRUE(windows_.show("main").ok());
    move_window(c.position.x, c.position.y);
    EXPECT_EQ(monitor.poll(), kDockPollWhileWatching);
    main_.run_pending();
    EXPECT_EQ(monitor.dock_side(), c.side);
    EXPECT_EQ(visible(), c.side == DockSide::none);
  }
}

TEST_F(EdgeDockTest, TheCursorRevealsTheWindowOnlyOnTheDockedEdgeOfTheDockedMonitor) {
  struct Case {
    std::string name;
    host::PhysicalPosition window;
    DockSide side;
    platform::Point short_of_edge;
    platform::Point at_edge;
    platform::Point elsewhere;  // as close to an edge, but off the docked monitor
  };
  const Case cases[] = {
      {"left of the primary", {8, 200}, DockSide::left, {6, 500}, {5, 500}, {1921, 500}},
      {"top of the primary", {400, 8}, DockSide::top, {900, 6}, {900, 5}, {2500, 5}},
      {"right of the primary", {1112, 200}, DockSide::right, {1914, 500}, {1915, 500}, {1915, 1100}},
      {"left of the second screen", {1928, 200}, DockSide::left, {1926, 500}, {1925, 500}, {5, 500}},
      {"right of the second screen",
       {1920 + 2560 - 808, 200},
       DockSide::right,
       {4474, 900},
       {4475, 900},
       {1915, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EdgeDockMonitor monitor(parts());
    ASSERT_TRUE(windows_.show("main").ok());
    move_window(c.window.x, c.window.y);
    monitor.poll();
    main_.run_pending();
    ASSERT_EQ(monitor.dock_side(), c.side);

    for (platform::Point cursor : {c.short_of_edge, c.elsewhere}) {
      screens_.move_to(cursor.x, cursor.y);
      EXPECT_EQ(monitor.poll(), kDockPollWhileDocked);
      main_.run_pending();
      EXPECT_FALSE(visible()) << "cursor at " << cursor.x << "," << cursor.y;
    }
    screens_.move_to(c.at_edge.x, c.at_edge.y);
    EXPECT_EQ(monitor.poll(), kDockPollWhileDocked);
    main_.run_pending();
    EXPECT_TRUE(visible());
    EXPECT_TRUE(focused());
    EXPECT_EQ(monitor.dock_side(), DockSide::none);
  }
}

TEST_F(EdgeDockTest, ARevealedWindowStaysWhileTheCursorIsOnItOrTheEdgeAndDocksOnceItLeaves) {
  move_window(8, 200);
  dock(DockSide::left);
  screens_.move_to(2, 500);
  pass();
  ASSERT_TRUE(visible());

  pass();
  EXPECT_TRUE(visible()) << "the cursor is still on the edge";
  screens_.move_to(300, 400);
  pass();
  EXPECT_TRUE(visible()) << "the cursor is on the window";
  screens_.move_to(1500, 400);
  dock(DockSide::left);
  EXPECT_FALSE(visible());

  screens_.move_to(2, 500);
  pass();
  screens_.move_to(300, 400);
  pass();
  move_window(600, 200);  // dragged away from the edge, then left
  screens_.move_to(1500, 400);
  dock(DockSide::none);
  EXPECT_TRUE(visible());
}

TEST_F(EdgeDockTest, TurningDockingOffShowsTheDockedWindowWithoutFocus) {
  move_window(8, 200);
  for (std::optional<std::string> off : {std::optional<std::string>("TRUE"), std::optional<std::string>("1"),
                                         std::optional<std::string>(" true"), std::optional<std::string>()}) {
    SCOPED_TRACE(off.value_or("<missing>"));
    set_docking("true");
    dock(DockSide::left);
    ASSERT_FALSE(visible());
    set_docking(off);
    EXPECT_EQ(pass(), kDockPollWhileOff);
    EXPECT_TRUE(visible());
    EXPECT_FALSE(focused());
    EXPECT_EQ(monitor_.dock_side(), DockSide::none);
    EXPECT_EQ(pass(), kDockPollWhileOff);
    EXPECT_TRUE(visible()) << "an undocked window is left alone while docking is off";
  }
}

TEST_F(EdgeDockTest, AMaximisedWindowNeverDocks) {
  ASSERT_TRUE(windows_.maximize("main").ok());
  ASSERT_EQ(*windows_.outer_position("main"), (host::PhysicalPosition{0, 0}));
  for (int i = 0; i < 3; ++i) dock(DockSide::none);
  EXPECT_TRUE(visible());

  ASSERT_TRUE(windows_.unmaximize("main").ok());
  move_window(4, 200);
  dock(DockSide::left);
}

TEST_F(EdgeDockTest, WithoutAMainWindowOnAMonitorNothingHappens) {
  move_window(10000, 10000);
  dock(DockSide::none);
  ASSERT_TRUE(windows_.destroy("main").ok());
  dock(DockSide::none);
  EXPECT_EQ(main_.run_pending(), 0u);
}

TEST_F(EdgeDockTest, TheSupervisedThreadDocksOnTheClockAndStopsWhenAsked) {
  auto clock = std::make_shared<ManualClock>();
  move_window(8, 200);
  std::optional<std::jthread> thread = start_edge_dock_monitor(parts(), clock);
  ASSERT_TRUE(thread);
  // Serve the main thread until the hide arrives; the bound only keeps a broken monitor from
  // hanging the suite.
  for (int i = 0; i < 10000 && visible(); ++i) {
    clock->advance(kDockPollWhileWatching);
    main_.run_pending();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_FALSE(visible());
  thread->request_stop();
  thread->join();
}

TEST_F(EdgeDockTest, OffWithTheDatabaseWatchedTheThreadReadsThePreferenceOnlyAfterAWrite) {
  auto clock = std::make_shared<ManualClock>();
  platform::ManualFileWatcher watcher;
  DatabaseFileSignal database_changes("/data/tavrelo.db");
  ASSERT_TRUE(database_changes.watch(watcher));
  set_docking(std::nullopt);
  move_window(8, 200);
  std::optional<std::jthread> thread = start_edge_dock_monitor(parts(&database_changes), clock);
  ASSERT_TRUE(thread);
  ASSERT_TRUE(testing::eventually([&] { return reads() == 1 && clock->waiting() > 0; }));
  for (int i = 0; i < 20; ++i) {
    clock->advance(kDockPollWhileOff);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(reads(), 1) << "nothing was written";

  set_docking("true");
  watcher.deliver({platform::FileChangeKind::modify, {"/data/tavrelo.db-wal"}, {}});
  ASSERT_TRUE(testing::eventually([&] {
    main_.run_pending();
    return !visible();
  })) << "turned on, the window at the edge docks";
  thread->request_stop();
  thread->join();
}

}  // namespace
}  // namespace tavrelo::setup
