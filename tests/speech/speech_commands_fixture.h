#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commands/speech/speech_dictionary_commands.h"
#include "commands/speech/speech_history_commands.h"
#include "commands/speech/speech_read_aloud_commands.h"
#include "commands/speech/speech_recording_commands.h"
#include "commands/speech/speech_retention_commands.h"
#include "commands/speech/speech_settings_commands.h"
#include "commands/speech/speech_statistics_commands.h"
#include "commands/speech/speech_utility_commands.h"
#include "commands/speech/speech_voice_commands.h"
#include "database/storage_init.h"
#include "speech/settings/settings_cache.h"
#include "speech/unix_millis.h"
#include "support/commands_on_storage.h"
#include "support/shared_sql.h"
#include "utils/json_reader.h"

namespace tavrelo::speech::tests {

inline void register_speech_commands(commands::CommandRegistry& registry) {
  commands::register_speech_dictionary_commands(registry);
  commands::register_speech_history_commands(registry);
  commands::register_speech_read_aloud_commands(registry);
  commands::register_speech_recording_commands(registry);
  commands::register_speech_retention_commands(registry);
  commands::register_speech_settings_commands(registry);
  commands::register_speech_statistics_commands(registry);
  commands::register_speech_utility_commands(registry);
  commands::register_speech_voice_commands(registry);
}

// The speech commands on a started storage under a manual clock (2026-01-01T00:00:00Z), with an
// empty settings cache before and after.
class SpeechCommandsTest : public testing::CommandsOnStorageTest {
 protected:
  SpeechCommandsTest() : CommandsOnStorageTest(register_speech_commands) {
    forget_speech_settings_for_testing();
  }
  ~SpeechCommandsTest() override { forget_speech_settings_for_testing(); }

  void SetUp() override { ASSERT_TRUE(database::initialize_storage(data_dir_).database_ready); }

  // Calls with the arguments as written, so that a repeated key is seen as the pages' bridge sees it.
  Result<Json> call_written(const std::string& command, const std::string& text) {
    return router_->invoke_and_wait({"main", command, json::parse_keeping_repeated_keys(text).value()});
  }

  std::int64_t now_ms() const { return unix_millis(clock_->now()); }

  // A history row of the given type, time and words, with everything else plain.
  void add_history(std::string_view type, std::int64_t timestamp, std::int64_t words = 10,
                   std::int64_t duration_ms = 6000, std::string_view wpm = "100",
                   std::string_view category = "'Other'", int saved = 0) {
    testing::execute_shared_sql(
        "INSERT INTO speech_history (entry_type, transcription_text, result_text, duration_ms, word_count, "
        "wpm, "
        "category, timestamp, saved) VALUES ('" +
        std::string(type) + "', 'heard', 'typed', " + std::to_string(duration_ms) + ", " +
        std::to_string(words) + ", " + std::string(wpm) + ", " + std::string(category) + ", " +
        std::to_string(timestamp) + ", " + std::to_string(saved) + ")");
  }

  std::vector<std::string> column(std::string_view sql) {
    return testing::first_column_texts(sql, {}, "NULL");
  }
};

}  // namespace tavrelo::speech::tests
