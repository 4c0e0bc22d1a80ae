#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>

#include "database/early_preferences.h"
#include "database/preference_store.h"
#include "database/secret_preferences.h"
#include "database/shared_connection.h"
#include "storage_fixture.h"
#include "test_protector.h"

namespace tavrelo::database::tests {
namespace {

class PreferenceStoreTest : public StorageTest {};

TEST_F(PreferenceStoreTest, EveryOperationFailsBeforeInitialisation) {
  const std::vector<std::pair<std::string, std::function<std::string()>>> operations = {
      {"read", [] { return read_preference("k").error_text(); }},
      {"fetch", [] { return fetch_preference("k").error_text(); }},
      {"stored", [] { return read_stored_preference("k").error_text(); }},
      {"write", [] { return write_preference("k", "v").error_text(); }},
      {"delete", [] { return delete_preference("k").error_text(); }},
      {"restore", [] { return restore_preferences({{"k", "v"}}).error_text(); }},
  };
  for (const auto& [name, failing] : operations) EXPECT_EQ(failing(), "Database not initialized") << name;
}

TEST_F(PreferenceStoreTest, RoundTripsValuesByExactKey) {
  start();
  struct Step {
    std::string key;
    std::optional<std::string> write;  // none: read only
    PreferenceValue expected;
  };
  const std::vector<Step> steps = {
      {"never_written", std::nullopt, std::nullopt},
      {"empty", "", ""},               // an empty text is a present value
      {"twice", "first", "first"},
      {"twice", "second", "second"},
      {"Theme", "dark", "dark"},
      {"theme", std::nullopt, std::nullopt},  // keys differ by letter case
      {" Theme", std::nullopt, std::nullopt},  // and are not trimmed
      {"unicode", "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
  };
  for (const auto& step : steps) {
    if (step.write) {
      ASSERT_TRUE(write_preference(step.key, *step.write).ok());
    }
    EXPECT_EQ(*read_preference(step.key), step.expected) << step.key;
    EXPECT_EQ(*fetch_preference(step.key), step.expected) << step.key;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM preferences WHERE key = 'twice'"), 1);
}

TEST_F(PreferenceStoreTest, DeleteRemovesTheRowAndAcceptsMissingKeys) {
  start();
  ASSERT_TRUE(write_preference("gone", "x").ok());
  EXPECT_TRUE(delete_preference("gone").ok());
  EXPECT_EQ(*read_preference("gone"), std::nullopt);
  EXPECT_TRUE(delete_preference("never_there").ok());
}

TEST_F(PreferenceStoreTest, StrictReaderReportsDatabaseErrorsWhileLenientReaderSwallowsThem) {
  start();
  exec("DROP TABLE preferences");
  EXPECT_EQ(read_preference("k").error_text(), "no such table: preferences");
  ASSERT_TRUE(fetch_preference("k").ok());
  EXPECT_EQ(*fetch_preference("k"), std::nullopt);
  EXPECT_EQ(write_preference("k", "v").error_text(), "no such table: preferences");
}

TEST_F(PreferenceStoreTest, RestoreIsAllOrNothing) {
  start();
  ASSERT_TRUE(write_preference("p3", "before").ok());
  exec("CREATE TRIGGER refuse_fifth BEFORE INSERT ON preferences WHEN NEW.key = 'p5' "
       "BEGIN SELECT RAISE(ABORT, 'refused p5'); END");
  std::vector<PreferencePair> pairs;
  for (int i = 1; i <= 10; ++i) pairs.emplace_back("p" + std::to_string(i), "restored");

  EXPECT_EQ(restore_preferences(pairs).error_text(), "refused p5");
  EXPECT_EQ(count("SELECT COUNT(*) FROM preferences WHERE value = 'restored'"), 0);
  EXPECT_EQ(*read_preference("p3"), "before");

  exec("DROP TRIGGER refuse_fifth");
  ASSERT_TRUE(restore_preferences(pairs).ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM preferences WHERE value = 'restored'"), 10);
  EXPECT_EQ(*read_preference("smart_shorthand_idle_timeout"), "5s");  // keys outside the list keep their rows
}

class SecretPreferenceTest : public StorageTest {
 protected:
  void SetUp() override { set_secret_protector(std::make_shared<ReversingProtector>()); }
  std::string stored(std::string_view key) { return **read_stored_preference(key); }
};

TEST_F(SecretPreferenceTest, SecretsAreProtectedAtRestAndReadBackPlain) {
  start();
  for (std::string_view key : {"ollama_api_key", "ai_web_search_api_key", "telegram_bot_token", "sync_lan_token",
                               "todoist_api_token", "lan_crypto_secret"}) {
    ASSERT_TRUE(write_preference(key, "s3cret").ok());
    EXPECT_EQ(stored(key), "dpapi:terc3s~") << key;
    EXPECT_EQ(*read_preference(key), "s3cret") << key;
    EXPECT_EQ(*fetch_preference(key), "s3cret") << key;
  }
  ASSERT_TRUE(write_preference("ollama_url", "http://127.0.0.1:11434").ok());
  EXPECT_EQ(stored("ollama_url"), "http://127.0.0.1:11434");
  ASSERT_TRUE(write_preference("telegram_bot_token", "").ok());
  EXPECT_EQ(stored("telegram_bot_token"), "");  // an empty text stays visibly "not set"
}

TEST_F(SecretPreferenceTest, PlainSecretsFromBeforeProtectionStillRead) {
  start();
  exec("INSERT INTO preferences (key, value) VALUES ('sync_lan_token', 'legacy-plain')");
  EXPECT_EQ(*read_preference("sync_lan_token"), "legacy-plain");
}

TEST_F(SecretPreferenceTest, AnUnopenableSecretIsAnErrorForTheStrictReaderAndNoneForTheLenientOne) {
  start();
  exec("INSERT INTO preferences (key, value) VALUES ('ollama_api_key', 'dpapi:from-another-machine')");
  EXPECT_EQ(read_preference("ollama_api_key").error_text(), kSecretUnreadable);
  EXPECT_EQ(*fetch_preference("ollama_api_key"), std::nullopt);
}

TEST_F(SecretPreferenceTest, RestoreProtectsPlainSecretsAndKeepsProtectedOnes) {
  start();
  ASSERT_TRUE(restore_preferences({{"todoist_api_token", "plain"}, {"sync_lan_token", "dpapi:nekot~"}}).ok());
  EXPECT_EQ(stored("todoist_api_token"), "dpapi:nialp~");
  EXPECT_EQ(stored("sync_lan_token"), "dpapi:nekot~");
  EXPECT_EQ(*read_preference("sync_lan_token"), "token");
}

TEST_F(SecretPreferenceTest, WithoutProtectorSecretsAreStoredAsGiven) {
  set_secret_protector(nullptr);
  start();
  ASSERT_TRUE(write_preference("ollama_api_key", "k").ok());
  EXPECT_EQ(stored("ollama_api_key"), "k");
}

TEST_F(SecretPreferenceTest, VaultSecretsAreLeftToTheirOwner) {
  start();
  ASSERT_TRUE(write_preference("mfa_secret_1234", "dpapi:written-by-vault").ok());
  EXPECT_EQ(stored("mfa_secret_1234"), "dpapi:written-by-vault");
  EXPECT_EQ(*read_preference("mfa_secret_1234"), "dpapi:written-by-vault");
  EXPECT_TRUE(is_secret_preference("mfa_secret_1234"));
  EXPECT_TRUE(is_secret_preference("vault_pin_v1_verifier"));
  EXPECT_FALSE(is_secret_preference("telegram_chat_id"));
}

class EarlyPreferenceTest : public StorageTest {};

TEST_F(EarlyPreferenceTest, ReadsAndWritesBeforeTheStorageInitialisation) {
  constexpr auto kTimeout = std::chrono::milliseconds(10'000);
  std::filesystem::create_directories(data_dir_);
  auto missing = read_early_preference(database_path(), "app_version", kTimeout);
  ASSERT_TRUE(missing.ok()) << missing.error_text();
  EXPECT_EQ(*missing, std::nullopt);
  ASSERT_TRUE(write_early_preference(database_path(), "app_version", "0.1.0", kTimeout).ok());
  EXPECT_EQ(*read_early_preference(database_path(), "app_version", kTimeout), "0.1.0");

  // The file the early reader wrote is not fresh, and the start keeps its value.
  const auto report = start();
  EXPECT_FALSE(report.fresh);
  EXPECT_EQ(*read_preference("app_version"), "0.1.0");
}

TEST_F(EarlyPreferenceTest, FailsWhenTheFileCannotBeOpened) {
  const auto unopenable = temp_ / "no-such-folder" / "tavrelo.db";
  EXPECT_FALSE(read_early_preference(unopenable, "hardware_acceleration", std::chrono::milliseconds(100)).ok());
}

TEST(FreshDatabase, MissingEmptyOrUnreadableFilesAreFresh) {
  tavrelo::testing::TempDir temp;
  const auto path = temp / "tavrelo.db";
  EXPECT_TRUE(is_fresh_database(path));
  { std::ofstream touch(path); }
  EXPECT_TRUE(is_fresh_database(path));
  { std::ofstream data(path); data << "x"; }
  EXPECT_FALSE(is_fresh_database(path));
}

}  // namespace
}  // namespace tavrelo::database::tests
