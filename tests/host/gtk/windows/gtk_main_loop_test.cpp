#include "host/gtk/gtk_main_loop.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "window_model/main_thread.h"
#include "support/xvfb_display.h"

namespace tavrelo::host {
namespace {

// The GTK loop serving a MainThread on its own thread, as the program's main thread does.
class GtkMainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef TAVRELO_SANITIZER_BUILD
    GTEST_SKIP() << "GTK is not built with the sanitizers";
#endif
    ASSERT_TRUE(tavrelo::testing::shared_xvfb_display().running());
  }

  // Starts the loop; returns once it is serving.
  void start_loop() {
    std::promise<void> serving;
    loop_thread_ = std::thread([this, &serving] {
      ASSERT_TRUE(GtkMainLoop::init_toolkit().ok());
      GtkMainLoop loop(main_thread_);
      (void)main_thread_.run_on_main([&serving] { serving.set_value(); });
      loop.run();
    });
    serving.get_future().wait();
  }

  void TearDown() override {
    main_thread_.quit();
    if (loop_thread_.joinable()) loop_thread_.join();
  }

  MainThread main_thread_;
  std::thread loop_thread_;
};

TEST_F(GtkMainLoopTest, TasksFromManyThreadsRunOnTheLoopThreadInTheOrderEachThreadPostedThem) {
  start_loop();
  constexpr int kThreads = 4;
  constexpr int kTasks = 200;
  std::vector<std::vector<int>> seen(kThreads);  // touched on the loop thread only
  std::vector<std::thread::id> ran_on;
  {
    std::vector<std::jthread> posters;
    for (int poster = 0; poster < kThreads; ++poster) {
      posters.emplace_back([&, poster] {
        for (int task = 0; task < kTasks; ++task) {
          ASSERT_TRUE(main_thread_
                          .run_on_main([&, poster, task] {
                            seen[poster].push_back(task);
                            ran_on.push_back(std::this_thread::get_id());
                          })
                          .ok());
        }
      });
    }
  }
  // Waits for every task: this one was posted after them all.
  auto loop_id = main_thread_.run_on_main_and_wait([] { return std::this_thread::get_id(); });
  ASSERT_TRUE(loop_id.ok()) << loop_id.error_text();
  EXPECT_EQ(*loop_id, loop_thread_.get_id());
  for (int poster = 0; poster < kThreads; ++poster) {
    ASSERT_EQ(seen[poster].size(), static_cast<std::size_t>(kTasks));
    for (int task = 0; task < kTasks; ++task) EXPECT_EQ(seen[poster][task], task);
  }
  for (const std::thread::id& id : ran_on) EXPECT_EQ(id, loop_thread_.get_id());
}

TEST_F(GtkMainLoopTest, QuitFromAnotherThreadEndsTheLoopAndLaterPostsFail) {
  start_loop();
  main_thread_.quit();
  loop_thread_.join();
  EXPECT_FALSE(main_thread_.run_on_main([] {}).ok());
  auto answer = main_thread_.run_on_main_and_wait([] { return 1; });
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error_text(), "The main thread has stopped");
}

TEST_F(GtkMainLoopTest, QuitInsideATaskEndsTheLoopAndQuitBeforeRunReturnsAtOnce) {
  start_loop();
  ASSERT_TRUE(main_thread_.run_on_main([this] { main_thread_.quit(); }).ok());
  loop_thread_.join();

  MainThread quit_early;
  quit_early.quit();
  GtkMainLoop loop(quit_early);
  loop.run();  // returns: nothing to serve
  EXPECT_TRUE(quit_early.has_quit());
}

}  // namespace
}  // namespace tavrelo::host
