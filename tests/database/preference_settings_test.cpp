#include "database/preference_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "database/embed_worker_signal.h"
#include "database/runtime_settings.h"
#include "database/secret_preferences.h"
#include "database/shared_connection.h"
#include "storage_fixture.h"
#include "test_protector.h"

namespace tavrelo::database::tests {
namespace {

class PreferenceSettingsTest : public StorageTest {
 protected:
  RuntimeSettings& settings = runtime_settings();
  // Consumes a pending wake-up of the embedding worker, without waiting.
  bool embed_worker_woken() {
    ManualClock clock;
    return embed_worker_signal().wait_for(clock, std::chrono::seconds(0));
  }
};

TEST_F(PreferenceSettingsTest, GetReturnsTheStoredTextOrNone) {
  start();
  EXPECT_EQ(*get_preference("never_written"), std::nullopt);
  ASSERT_TRUE(set_preference("language", "").ok());
  EXPECT_EQ(*get_preference("language"), "");
  ASSERT_TRUE(set_preference("a_key_nobody_reads", "v").ok());
  EXPECT_EQ(*get_preference("a_key_nobody_reads"), "v");
}

TEST_F(PreferenceSettingsTest, AudioFeedbackCopyComparesExactlyWhileTheStartupReadIgnoresCase) {
  start();
  ASSERT_TRUE(set_preference("audio_feedback", "TRUE").ok());
  EXPECT_FALSE(settings.audio_feedback);
  EXPECT_EQ(*get_preference("audio_feedback"), "TRUE");
  load_runtime_settings();
  EXPECT_TRUE(settings.audio_feedback);
}

TEST_F(PreferenceSettingsTest, ClipboardRestoreDelayChangesOnlyForPlainNumbers) {
  start();
  for (const auto& [value, expected] : std::vector<std::pair<std::string, std::uint64_t>>{
           {"250", 250}, {"100ms", 250}, {"-5", 250}, {"", 250}, {"0", 0}, {"99999999999999999999", 0}}) {
    ASSERT_TRUE(set_preference("clipboard_restore_delay", value).ok());
    EXPECT_EQ(settings.clipboard_restore_delay_ms, expected) << value;
    EXPECT_EQ(*get_preference("clipboard_restore_delay"), value);  // the text is stored as given
  }
}

TEST_F(PreferenceSettingsTest, CopiesBeforeTheWriteChangeEvenWithoutDatabase) {
  EXPECT_EQ(set_preference("audio_feedback", "false").error_text(), "Database not initialized");
  EXPECT_FALSE(settings.audio_feedback);
  EXPECT_EQ(set_preference("clipboard_restore_delay", "42").error_text(), "Database not initialized");
  EXPECT_EQ(settings.clipboard_restore_delay_ms, 42u);
  EXPECT_EQ(set_preference("allow_secure_input_expansion", "true").error_text(), "Database not initialized");
  EXPECT_FALSE(settings.allow_secure_input);  // changed only after a successful write
  EXPECT_EQ(get_preference("x").error_text(), "Database not initialized");
}

TEST_F(PreferenceSettingsTest, TypingSettingsAreReloadedFromTheTable) {
  start();
  ASSERT_TRUE(set_preference("typing_monitor_settle_delay_ms", "35").ok());
  ASSERT_TRUE(set_preference("typing_monitor_retry_delay_ms", "soon").ok());
  EXPECT_EQ(settings.typing_monitor_settle_delay_ms, 35u);
  EXPECT_EQ(settings.typing_monitor_retry_delay_ms, RuntimeSettings::kDefaultRetryDelayMs);

  ASSERT_TRUE(set_preference("smart_shorthand_expansion_enabled", "true").ok());
  EXPECT_TRUE(settings.smart_shorthand_enabled);
  ASSERT_TRUE(set_preference("smart_shorthand_expansion_trigger", "").ok());
  EXPECT_EQ(settings.smart_shorthand_trigger(), "");
  ASSERT_TRUE(set_preference("smart_shorthand_expansion_enabled", "True").ok());
  EXPECT_FALSE(settings.smart_shorthand_enabled);

  ASSERT_TRUE(set_preference("allow_secure_input_expansion", "true").ok());
  EXPECT_TRUE(settings.allow_secure_input);
}

TEST_F(PreferenceSettingsTest, StartupLoadKeepsDefaultsForMissingOrUnparsableValues) {
  start();
  ASSERT_TRUE(write_preference("clipboard_restore_delay", "fast").ok());
  ASSERT_TRUE(write_preference("smart_shorthand_expansion_trigger", ";;").ok());
  settings.smart_shorthand_enabled = true;
  load_runtime_settings();
  EXPECT_EQ(settings.clipboard_restore_delay_ms, RuntimeSettings::kDefaultClipboardRestoreDelayMs);
  EXPECT_EQ(settings.typing_monitor_settle_delay_ms, RuntimeSettings::kDefaultSettleDelayMs);
  EXPECT_TRUE(settings.audio_feedback);  // missing means on
  EXPECT_FALSE(settings.allow_secure_input);
  EXPECT_FALSE(settings.smart_shorthand_enabled);
  EXPECT_EQ(settings.smart_shorthand_trigger(), ";;");
}

// What an expansion reads of the preferences comes from memory: loaded at start-up as stored,
// then changed by each successful write.
TEST_F(PreferenceSettingsTest, ExpansionPreferencesAreMirroredFromStartUpAndEveryWrite) {
  start();
  ASSERT_TRUE(write_preference("substitution_erase_delay_ms", "abc").ok());
  ASSERT_TRUE(write_preference("a_key_nobody_reads", "v").ok());
  load_runtime_settings();
  EXPECT_EQ(settings.mirrored_preference("substitution_erase_delay_ms"), "abc");
  EXPECT_EQ(settings.mirrored_preference("snippet_output_to_clipboard"), std::nullopt);
  EXPECT_EQ(settings.mirrored_preference("a_key_nobody_reads"), std::nullopt);
  EXPECT_FALSE(RuntimeSettings::is_mirrored_preference("a_key_nobody_reads"));

  for (std::string_view key : {"substitution_erase_delay_ms", "snippet_output_to_clipboard",
                               "notifications_enabled", "companion_enabled"}) {
    ASSERT_TRUE(set_preference(key, "0").ok());
    EXPECT_EQ(settings.mirrored_preference(key), "0") << key;
  }
  shared_connection().clear();
  EXPECT_FALSE(set_preference("companion_enabled", "true").ok());
  EXPECT_EQ(settings.mirrored_preference("companion_enabled"), "0");  // a failed write changes nothing
}

TEST_F(PreferenceSettingsTest, ModelSettingsWakeTheEmbeddingWorker) {
  start();
  (void)embed_worker_woken();
  for (std::string_view key : {"ollama_url", "text_model", "embed_model", "clipboard_history_enabled"}) {
    ASSERT_TRUE(set_preference(key, "x").ok());
    EXPECT_TRUE(embed_worker_woken()) << key;
  }
  ASSERT_TRUE(set_preference("language", "en").ok());
  EXPECT_FALSE(embed_worker_woken());
}

TEST_F(PreferenceSettingsTest, ClipboardRetentionRunsOnTheLockedConnectionAfterTheWrite) {
  start();
  std::string seen;
  std::int64_t deleted = 0;
  int told = 0;
  set_preference_change_hooks(
      {.apply_clipboard_retention = [&](Connection& connection,
                                        std::string_view value) -> Result<std::int64_t> {
         seen = value;
         // The value is already stored when retention runs.
         auto statement =
             connection.prepare("SELECT value FROM preferences WHERE key = 'clipboard_retention'");
         EXPECT_TRUE(statement->step().value_or(false));
         EXPECT_EQ(statement->column_text(0), value);
         if (value == "broken") return Error("bad retention");
         return deleted;
       },
       // Told with the connection released: it can be taken again here.
       .clipboard_entries_expired =
           [&] {
             EXPECT_TRUE(shared_connection().with_connection([](Connection&) -> Status { return {}; }).ok());
             ++told;
           }});
  ASSERT_TRUE(set_preference("clipboard_retention", "3d").ok());
  EXPECT_EQ(seen, "3d");
  EXPECT_EQ(told, 0);  // nothing deleted, nothing to tell
  deleted = 2;
  ASSERT_TRUE(set_preference("clipboard_retention", "1d").ok());
  EXPECT_EQ(told, 1);
  EXPECT_EQ(set_preference("clipboard_retention", "broken").error_text(), "bad retention");
  EXPECT_EQ(*get_preference("clipboard_retention"), "broken");
  EXPECT_EQ(told, 1);
}

class SecretPagePreferenceTest : public PreferenceSettingsTest {
 protected:
  void SetUp() override {
    set_secret_protector(std::make_shared<ReversingProtector>());
    start();
  }
};

TEST_F(SecretPagePreferenceTest, PagesSeeSecretsOnlyMasked) {
  struct Case {
    std::string key;
    std::optional<std::string> stored;
    std::optional<std::string> page_sees;
    bool vault_writes = false;  // pages may not write the vault's rows; the vault stores them itself
  };
  const std::vector<Case> cases = {
      {"ollama_api_key", "sk-live-123", std::string(kMaskedSecret)},
      {"telegram_bot_token", "", ""},
      {"todoist_api_token", std::nullopt, std::nullopt},
      {"mfa_secret_abc", "dpapi:vault-form", std::string(kMaskedSecret), true},
      {"vault_pin_v1_salt", "c2FsdA==", std::string(kMaskedSecret), true},
      {"vault_unlock_limiter", R"({"failed_attempts":2,"locked_until_ms":null})", std::string(kMaskedSecret),
       true},
      {"ollama_url", "http://127.0.0.1:11434", "http://127.0.0.1:11434"},
  };
  for (const auto& c : cases) {
    if (c.stored) {
      ASSERT_TRUE(
          (c.vault_writes ? write_preference(c.key, *c.stored) : set_preference(c.key, *c.stored)).ok());
    }
    EXPECT_EQ(*get_preference(c.key), c.page_sees) << c.key;
  }
}

TEST_F(SecretPagePreferenceTest, WritingTheMaskBackKeepsTheStoredSecret) {
  ASSERT_TRUE(set_preference("sync_lan_token", "lan-token-of-16-c").ok());
  ASSERT_TRUE(set_preference("sync_lan_token", std::string(kMaskedSecret)).ok());
  EXPECT_EQ(*read_preference("sync_lan_token"), "lan-token-of-16-c");
  ASSERT_TRUE(set_preference("sync_lan_token", "new-token-of-16-c").ok());
  EXPECT_EQ(*read_preference("sync_lan_token"), "new-token-of-16-c");
  ASSERT_TRUE(set_preference("language", std::string(kMaskedSecret)).ok());  // only secrets are masked
  EXPECT_EQ(*read_preference("language"), std::string(kMaskedSecret));
}

}  // namespace
}  // namespace tavrelo::database::tests
