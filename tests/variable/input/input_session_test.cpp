#include "variable/input/input_session.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "variable/input/literal_hash.h"

namespace tavrelo::variable {
namespace {

using namespace std::chrono_literals;

// A window layer that runs everything inline and records what the session asked of it.
class InputSessionTest : public ::testing::Test {
 protected:
  InputFormHost host() {
    InputFormHost host;
    host.app_available = [this] { return app_available; };
    host.run_on_main_thread = [this](std::function<void()> task) -> Status {
      if (dispatch_error) return make_error(*dispatch_error);
      task();
      return {};
    };
    host.show_form_window = [this]() -> Result<bool> {
      if (show_error) return make_error(*show_error);
      return window_created;
    };
    host.form_window_exists = [] { return true; };
    host.emit_session_ready = [this](const PendingInputSession& session) -> Status {
      std::lock_guard guard(mutex);
      emitted.push_back(session);
      return {};
    };
    host.hide_form_window = [this] { ++hides; };
    host.restore_previous_foreground = [this] {
      ++restores;
      return !target_lost;
    };
    host.run_later = [this](Clock::Duration after, std::function<void()> task) {
      delays.push_back(after);
      task();
    };
    return host;
  }

  void SetUp() override { store = std::make_unique<InputSessionStore>(host(), clock); }

  std::future<Result<std::string>> start(std::string text) {
    auto future =
        std::async(std::launch::async, [this, text] { return store->resolve_input_variables(text); });
    return future;
  }

  // The id of the session `previous` was replaced with (the waiter runs on its own thread).
  std::string wait_for_pending(const std::string& previous = "") {
    for (;;) {
      if (auto session = store->pending_session(); session && session->session_id != previous)
        return session->session_id;
      std::this_thread::sleep_for(1ms);
    }
  }

  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  std::unique_ptr<InputSessionStore> store;
  bool app_available = true;
  bool window_created = false;
  std::optional<std::string> dispatch_error;
  std::optional<std::string> show_error;
  std::mutex mutex;
  std::vector<PendingInputSession> emitted;
  std::vector<Clock::Duration> delays;
  int hides = 0;
  int restores = 0;
  bool target_lost = false;
};

TEST_F(InputSessionTest, AnswerFillsTheTextAndEndsTheSession) {
  auto result = start("Dear #{input:Name}, #{input:Day|Monday}. Bye #{input:Name}");
  const std::string id = wait_for_pending();
  EXPECT_EQ(id.size(), 36u);
  const PendingInputSession pending = *store->pending_session();
  EXPECT_EQ(pending.fields, (std::vector<InputField>{{"Name", std::nullopt}, {"Day", "Monday"}}));
  ASSERT_TRUE(store->answer_session(id, {"Ann", "#{date}"}).ok());
  Result<std::string> text = result.get();
  ASSERT_TRUE(text.ok());
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ(emitted[0], pending);
  std::string restored = *text;
  restore_literal_hashes(restored);
  EXPECT_EQ(restored, "Dear Ann, #{date}. Bye Ann");
  EXPECT_NE(text->find(kLiteralHashPlaceholder), std::string::npos);
  EXPECT_FALSE(store->pending_session().has_value());
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(restores, 1);
}

TEST_F(InputSessionTest, AnAnswerWhoseTargetWindowWasLostFillsNothingAndEndsTheSession) {
  target_lost = true;
  auto result = start("Dear #{input:Name}");
  const std::string id = wait_for_pending();
  ASSERT_TRUE(store->answer_session(id, {"Ann"}).ok());
  Result<std::string> text = result.get();
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error_text(), kInputTargetLost);
  EXPECT_FALSE(store->has_pending_session());
  EXPECT_EQ(restores, 1);
}

TEST_F(InputSessionTest, RefusedAnswersLeaveTheSessionPending) {
  auto result = start("#{input:A} #{input:B}");
  const std::string id = wait_for_pending();
  Status wrong_count = store->answer_session(id, {"1", "2", "3"});
  ASSERT_FALSE(wrong_count.ok());
  EXPECT_EQ(wrong_count.error_text(), "Value count mismatch: expected 2, got 3");
  Status stale = store->answer_session("stale-id", {"1", "2"});
  ASSERT_FALSE(stale.ok());
  EXPECT_EQ(stale.error_text(), "Session ID mismatch: expected " + id + ", got stale-id");
  EXPECT_EQ(hides, 0);
  ASSERT_TRUE(store->pending_session().has_value());
  ASSERT_TRUE(store->submit_form({{"B", "b"}}).ok());
  EXPECT_EQ(*result.get(), " b");
}

TEST_F(InputSessionTest, TimesOutAfterThreeHundredSecondsOnTheClock) {
  auto result = start("#{input:A}");
  const std::string id = wait_for_pending();
  clock->advance(299s);
  EXPECT_EQ(result.wait_for(50ms), std::future_status::timeout);
  clock->advance(1s);
  Result<std::string> text = result.get();
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error_text(), kInputSessionTimedOut);
  EXPECT_FALSE(store->pending_session().has_value());
  EXPECT_EQ(store->answer_session(id, {"late"}).error_text(), "No pending input session");
}

TEST_F(InputSessionTest, CancelOnlyEndsTheNamedOrAnySession) {
  auto result = start("#{input:A}");
  const std::string id = wait_for_pending();
  store->cancel_session("another-session");
  EXPECT_TRUE(store->pending_session().has_value());
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(result.wait_for(20ms), std::future_status::timeout);
  store->cancel_session(id);
  EXPECT_EQ(result.get().error_text(), kInputSessionCancelled);
  EXPECT_EQ(restores, 2);

  auto any = start("#{input:B}");
  wait_for_pending();
  store->cancel_session("");
  EXPECT_EQ(any.get().error_text(), kInputSessionCancelled);
}

TEST_F(InputSessionTest, ClosingForQuitEndsTheWaitingSessionAndRefusesLaterOnes) {
  auto waiting = start("#{input:A}");
  wait_for_pending();
  store->close();
  EXPECT_EQ(waiting.get().error_text(), kInputSessionCancelled) << "long before the 300 s time-out";

  const std::size_t shown = emitted.size();
  EXPECT_EQ(store->resolve_input_variables("#{input:B}").error_text(), kInputSessionCancelled);
  EXPECT_EQ(emitted.size(), shown) << "no form after the quit";
  EXPECT_FALSE(store->has_pending_session());
  EXPECT_EQ(store->resolve_input_variables("plain").value(), "plain");
}

TEST_F(InputSessionTest, ANewSessionReplacesAWaitingOne) {
  auto first = start("#{input:A}");
  const std::string first_id = wait_for_pending();
  auto second = start("#{input:B}");
  const std::string second_id = wait_for_pending(first_id);
  EXPECT_EQ(first.get().error_text(), kInputSessionCancelled);
  ASSERT_TRUE(store->answer_session(second_id, {"b"}).ok());
  EXPECT_EQ(*second.get(), "b");
}

TEST_F(InputSessionTest, WindowFailuresEndOrKeepTheSessionAsTheyShould) {
  app_available = false;
  EXPECT_EQ(store->resolve_input_variables("#{input:A}").error_text(), kAppHandleUnavailable);
  app_available = true;
  dispatch_error = "main thread gone";
  EXPECT_EQ(store->resolve_input_variables("#{input:A}").error_text(),
            "Failed to dispatch input modal: main thread gone");
  dispatch_error.reset();
  show_error = "cannot create window";
  EXPECT_EQ(store->resolve_input_variables("#{input:A}").error_text(), kInputSessionCancelled);
  EXPECT_FALSE(store->pending_session().has_value());
  show_error.reset();
  // A window created just now is notified after a short delay.
  window_created = true;
  auto result = start("#{input:A}");
  const std::string id = wait_for_pending();
  ASSERT_TRUE(store->answer_session(id, {"a"}).ok());
  EXPECT_EQ(*result.get(), "a");
  EXPECT_EQ(delays.front(), kDeferredNotifyDelay);
}

TEST_F(InputSessionTest, SubmitWithoutAPendingSessionChangesNothing) {
  EXPECT_TRUE(store->submit_form({{"A", "x"}}).ok());
  EXPECT_EQ(store->answer_session("x", {}).error_text(), "No pending input session");
  EXPECT_EQ(store->resolve_input_variables("no variables").value_or(""), "no variables");
}

}  // namespace
}  // namespace tavrelo::variable
