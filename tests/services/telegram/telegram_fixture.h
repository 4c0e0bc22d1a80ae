#pragma once

#include <gtest/gtest.h>

#include <string>

#include "commands/telegram/telegram_commands.h"
#include "database/preference_store.h"
#include "database/storage_init.h"
#include "fakes/fake_telegram_relay.h"
#include "services/telegram_service/link.h"
#include "services/telegram_service/relay_client.h"
#include "services/web_search/observed_clock.h"
#include "support/commands_on_storage.h"

namespace tavrelo::testing {

inline constexpr char kFakeRelayKey[] = "throw-away relay key for the fake relay only";
inline constexpr char kBotToken[] = "123456:AAH-test_token";
inline constexpr long long kChatId = 987654321;

// A started storage, a process clock whose waits the test sees, and a paired link to a fake relay.
class TelegramFixture : public CommandsOnStorageTest {
 protected:
  TelegramFixture() : CommandsOnStorageTest(commands::register_telegram_commands) {
    set_process_clock(observed_);
  }

  void SetUp() override {
    ASSERT_TRUE(database::initialize_storage(data_dir_).database_ready);
    set(telegram::kRelayUrlKey, relay_.base_url());
    set(telegram::kRelayKeyKey, kFakeRelayKey);
    set(telegram::kBotTokenKey, kBotToken);
    set(telegram::kChatIdKey, std::to_string(kChatId));
  }

  static void set(std::string_view key, std::string_view value) {
    ASSERT_TRUE(database::write_preference(key, value).ok()) << key;
  }
  static std::string stored(std::string_view key) {
    return database::read_preference(key)->value_or("<missing>");
  }

  std::string error_of(const std::string& command, Json args) {
    auto answer = call(command, std::move(args));
    return answer.ok() ? "<ok>" : answer.error_text();
  }

  std::int64_t now_seconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(observed_->now().time_since_epoch()).count();
  }
  // Lets a greeting that waits its 3 s go on.
  void release_greeting() {
    ASSERT_TRUE(observed_->wait_for_waiter(std::chrono::seconds(3)));
    observed_->advance(std::chrono::seconds(3));
  }

  std::shared_ptr<ObservedClock> observed_ = std::make_shared<ObservedClock>();
  fakes::FakeTelegramRelay relay_{kFakeRelayKey, kBotToken};
};

}  // namespace tavrelo::testing
