#include "services/telegram_service/polling.h"

#include <thread>

#include "clipboard/history/entry_by_id.h"
#include "clipboard/history/history_reads.h"
#include "services/telegram_service/pairing.h"
#include "telegram_fixture.h"
#include "utils/base64.h"

namespace tavrelo::testing {
namespace {

using namespace std::chrono_literals;
using fakes::photo_update;
using fakes::text_update;

const std::string kJpeg = std::string("\xff\xd8\xff\xe0", 4) + "jpeg body";

class TelegramPolling : public TelegramFixture {
 protected:
  void TearDown() override { stop(); }

  void start() {
    poller_ = std::jthread([this](std::stop_token stop) {
      telegram::run_telegram_polling({observed_, runtime_, [this](std::int64_t id) { record_id(id); }}, stop);
    });
  }
  void stop() {
    if (!poller_.joinable()) return;
    poller_.request_stop();
    poller_.join();
  }

  void record_id(std::int64_t id) {
    std::lock_guard lock(mutex_);
    stored_ids_.push_back(id);
  }
  std::vector<std::int64_t> stored_ids() {
    std::lock_guard lock(mutex_);
    return stored_ids_;
  }

  // Waits in real time until the poller has made `count` long polls in all.
  bool wait_for_polls(std::size_t count) {
    for (int i = 0; i < 1000; ++i) {
      if (relay_.requests_to("/getUpdates").size() >= count) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  static clipboard::ClipboardEntry entry(std::int64_t id) {
    auto entries = clipboard::get_clipboard_entry_by_id(id);
    return entries.ok() && !entries->empty() ? entries->front() : clipboard::ClipboardEntry{};
  }

  std::mutex mutex_;
  std::vector<std::int64_t> stored_ids_;
  std::jthread poller_;
};

TEST_F(TelegramPolling, ImportsTheLinkedChatsTextsAndPhotosAndMovesTheOffsetFirst) {
  set(telegram::kLastUpdateIdKey, "7");
  relay_.set_file_lookup("large", "photos/file_1.jpg");
  relay_.set_file("photos/file_1.jpg", {.body = kJpeg, .content_type = "image/jpeg"});
  relay_.set_file_lookup("page", "photos/error.jpg");
  relay_.set_file("photos/error.jpg", {.body = "<html>not found</html>", .content_type = "text/html"});
  relay_.queue_updates_json("[" + text_update(5, kChatId, "old but handed out again") + "," +
                            text_update(7, kChatId, " hello ") + "," +
                            text_update(8, 1234, "from a stranger") + "," +
                            photo_update(9, kChatId, {"small", "medium", "large"}, "holiday") + "," +
                            photo_update(10, kChatId, {"page"}) + "," + R"({"update_id":11})" + "," +
                            text_update(12, kChatId, "/start now") + "]");
  start();
  ASSERT_TRUE(wait_for_polls(1));
  ASSERT_TRUE(observed_->wait_for_waiter(telegram::kMinPollSpacing)) << "the next poll waits its turn";
  observed_->advance(telegram::kMinPollSpacing);
  ASSERT_TRUE(wait_for_polls(2));
  const auto polls = relay_.requests_to("/getUpdates");
  EXPECT_EQ(polls[0].param("offset"), "7");
  EXPECT_EQ(polls[0].param("timeout"), "30");
  EXPECT_EQ(polls[1].param("offset"), "13");
  EXPECT_EQ(stored(telegram::kLastUpdateIdKey), "13");
  stop();

  const auto ids = stored_ids();
  ASSERT_EQ(ids.size(), 4u);
  const std::pair<std::string, std::string> expected[] = {{"old but handed out again", "Text"},
                                                          {" hello ", "Text"},
                                                          {"holiday", "Image"},
                                                          {"/start now", "Text"}};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto stored_entry = entry(ids[i]);
    EXPECT_EQ(stored_entry.content, expected[i].first);
    EXPECT_EQ(stored_entry.content_type, expected[i].second);
    EXPECT_EQ(stored_entry.source_app, "Telegram");
  }
  EXPECT_EQ(clipboard::get_clipboard_image(ids[2])->value_or(""), base64_encode(kJpeg));
  const auto lookups = relay_.requests_to("/getFile");
  ASSERT_EQ(lookups.size(), 2u);
  EXPECT_EQ(lookups[0].param("file_id"), "large");
}

TEST_F(TelegramPolling, AStartFromTheLinkedChatGreetsAgainAndStoresNothing) {
  relay_.queue_updates_json("[" + text_update(1, kChatId, "\t/start ") + "]");
  start();
  ASSERT_TRUE(relay_.wait_for_requests(2));  // the poll and the welcome
  release_greeting();
  for (int i = 0; i < 500 && relay_.requests_to("/sendMessage").size() < 2; ++i)
    std::this_thread::sleep_for(10ms);
  stop();
  const auto greetings = relay_.requests_to("/sendMessage");
  ASSERT_EQ(greetings.size(), 2u);
  EXPECT_EQ(Json::parse(greetings[0].body)["text"], telegram::kWelcomeMessage);
  EXPECT_EQ(Json::parse(greetings[1].body)["text"], telegram::kHelpMessage);
  EXPECT_TRUE(stored_ids().empty());
}

TEST_F(TelegramPolling, FailedPollsBackOffDoublingUpToAMinuteAndAGoodReplyResetsIt) {
  relay_.set_idle_updates({.status = 500, .body = "<html>oops</html>", .content_type = "text/html"});
  ::testing::internal::CaptureStderr();
  start();
  for (const auto wait : {1s, 2s, 4s, 8s, 16s, 32s, 60s}) {
    ASSERT_TRUE(observed_->wait_for_waiter(wait)) << wait.count();
    observed_->advance(wait);
  }
  ASSERT_TRUE(observed_->wait_for_waiter(60s)) << "the back-off stays at a minute";
  relay_.set_idle_updates({.body = R"({"ok":true,"result":[]})"});
  const std::size_t polls = relay_.requests_to("/getUpdates").size();
  observed_->advance(60s);
  ASSERT_TRUE(wait_for_polls(polls + 1));
  // A good reply that came at once is followed by the rest of a second, not by another poll.
  ASSERT_TRUE(observed_->wait_for_waiter(telegram::kMinPollSpacing));
  EXPECT_EQ(relay_.requests_to("/getUpdates").size(), polls + 1);
  relay_.set_idle_updates({.body = R"({"ok":false,"description":"Conflict"})"});
  observed_->advance(telegram::kMinPollSpacing);
  ASSERT_TRUE(observed_->wait_for_waiter(1s)) << "a good reply reset the back-off";
  observed_->advance(1s);
  ASSERT_TRUE(observed_->wait_for_waiter(2s));
  stop();
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("Telegram"), std::string::npos)
      << "nothing is logged";
}

TEST_F(TelegramPolling, TransportFailuresAreLoggedWithoutTheToken) {
  set(telegram::kRelayUrlKey, "http://127.0.0.1:9");
  ::testing::internal::CaptureStderr();
  start();
  ASSERT_TRUE(observed_->wait_for_waiter(1s));
  observed_->advance(1s);
  ASSERT_TRUE(observed_->wait_for_waiter(2s));
  stop();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("WARN"), std::string::npos) << log;
  EXPECT_NE(log.find("Telegram polling network error: error sending request for url (http://127.0.0.1:9)"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find(kBotToken), std::string::npos);
}

TEST_F(TelegramPolling, NothingIsRequestedWhileUnlinkedExpiredOrWithoutAKey) {
  const std::int64_t now = now_seconds();
  // The settings change only while the poller waits: a pass reading them halfway through a change
  // could see a complete link.
  const auto await_idle_wait = [&] { ASSERT_TRUE(observed_->wait_for_waiter(telegram::kIdleWait)); };
  const auto next_idle_pass = [&] {
    observed_->advance(telegram::kIdleWait);
    await_idle_wait();
  };
  set(telegram::kChatIdKey, "");
  start();
  await_idle_wait();
  set(telegram::kRelayKeyKey, "");
  set(telegram::kChatIdKey, std::to_string(kChatId));
  next_idle_pass();
  set(telegram::kRelayKeyKey, kFakeRelayKey);
  set(telegram::kChatIdKey, "not a number");
  next_idle_pass();
  set(telegram::kChatIdKey, std::to_string(kChatId));
  set(telegram::kExpiryKey, "24h");
  set(telegram::kPairedAtKey, std::to_string(now - 90'000));
  next_idle_pass();
  EXPECT_TRUE(relay_.requests().empty());
  EXPECT_EQ(stored(telegram::kChatIdKey), "") << "the lifetime is tested every pass";

  set(telegram::kChatIdKey, std::to_string(kChatId));
  set(telegram::kExpiryKey, "indefinitely");
  observed_->advance(telegram::kIdleWait);
  ASSERT_TRUE(wait_for_polls(1));
}

TEST_F(TelegramPolling, ASessionLinkIsClearedAtStart) {
  set(telegram::kPairedAtKey, "1");
  telegram::clear_session_link();
  EXPECT_EQ(stored(telegram::kChatIdKey), std::to_string(kChatId));
  set(telegram::kExpiryKey, "session");
  telegram::clear_session_link();
  EXPECT_EQ(stored(telegram::kChatIdKey), "");
  EXPECT_EQ(stored(telegram::kPairedAtKey), "");
  EXPECT_EQ(stored(telegram::kBotTokenKey), kBotToken);
}

}  // namespace
}  // namespace tavrelo::testing
