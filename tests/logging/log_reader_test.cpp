#include "logging/log_reader.h"

#include <gtest/gtest.h>

#include "logging/log_test_support.h"
#include "support/temp_dir.h"

namespace tavrelo::log {
namespace {

using namespace std::chrono_literals;
using tests::write_text;

// Lines as the writer makes them, plus a multi-line message whose continuation does not parse.
constexpr std::string_view kLog =
    "[2026-01-01 00:00:01.000] [INFO] [SYSTEM] Tavrelo started\n"
    "[2026-01-01 00:00:02.000] [WARN] [tavrelo_lib::clipboard::monitor] Clipboard busy\n"
    "[2026-01-01 00:00:03.000] [ERROR] [tavrelo_lib::system_tray] Tray failed: System error\n"
    "[2026-01-01 00:00:04.000] [DEBUG] [hyper::client] pool idle\n"
    "[2026-01-01 00:00:05.000] [Warn] [tavrelo_lib::sync] odd level text\n"
    "[2026-01-01 00:00:06.000] [INFO] [tavrelo::perf] [PERF] expansion 3 ms\n"
    "[2026-01-01 00:00:07.000] [ERROR] [tavrelo_lib::db] query failed:\n"
    "  at line 2\n"
    "   \t \n"
    "\n";

// The file's non-raw entries are told apart by their timestamp's seconds.
std::vector<std::string> seconds_of(const std::vector<LogEntry>& entries) {
  std::vector<std::string> seconds;
  for (const auto& entry : entries)
    seconds.push_back(entry.target == kRawLineTarget ? "raw" : entry.timestamp.substr(17, 2));
  return seconds;
}

TEST(LogReaderFilters, EachFilterAndTheirCombination) {
  struct Case {
    const char* name;
    LogQuery query;
    std::vector<std::string> expected;
  };
  const auto query = [](std::optional<std::string> level, std::optional<std::string> scope,
                        std::optional<std::string> search) {
    return LogQuery{std::nullopt, level, scope, std::nullopt, search};
  };
  const Case cases[] = {
      {"no filter", {}, {"01", "02", "03", "04", "05", "06", "07", "raw"}},
      {"level upper-cased, then exact", query("warn", {}, {}), {"02", "raw"}},
      {"level with spaces matches nothing", query(" WARN", {}, {}), {"raw"}},
      {"level ALL in any case", query("all", {}, {}), {"01", "02", "03", "04", "05", "06", "07", "raw"}},
      {"scope contained in the target", query({}, "SYSTEM", {}), {"01", "03", "raw"}},
      {"scope all", query({}, "All", {}), {"01", "02", "03", "04", "05", "06", "07", "raw"}},
      {"empty scope", query({}, "", {}), {"01", "02", "03", "04", "05", "06", "07", "raw"}},
      {"search in the message, case ignored", query({}, {}, "CLIPBOARD BUSY"), {"02", "raw"}},
      {"search falls back to the target", query({}, {}, "hyper"), {"04", "raw"}},
      {"search keeps brackets literal", query({}, {}, "[perf]"), {"06", "raw"}},
      {"empty search", query({}, {}, ""), {"01", "02", "03", "04", "05", "06", "07", "raw"}},
      {"all three", query("error", "tavrelo_lib", "system"), {"03", "raw"}},
  };
  for (const auto& c : cases) EXPECT_EQ(seconds_of(filter_log_text(kLog, c.query)), c.expected) << c.name;
}

TEST(LogReaderLines, SplitsFieldsAtTheFirstSeparatorsAndKeepsRawLinesWhole) {
  tests::TimeZoneScope zone("UTC0");
  tests::ManualClockScope clock(tests::kNewYear2026Utc + 3h + 250ms);
  const std::string text =
      "[t] [INFO] [a] b] [c] message with ] [ inside\r\n"
      "[] [] [] \n"
      "[t] [INFO] no target\n"
      "[t] [INFO] [x]no space\n";
  const std::vector<LogEntry> expected = {
      {"t", "INFO", "a", "b] [c] message with ] [ inside"},
      {"", "", "", ""},
      {"2026-01-01 03:00:00", "ERROR", "RAW_TRACE", "[t] [INFO] no target"},
      {"2026-01-01 03:00:00", "ERROR", "RAW_TRACE", "[t] [INFO] [x]no space"},
  };
  EXPECT_EQ(filter_log_text(text, LogQuery{}), expected);
}

TEST(LogReaderLimit, KeepsTheNewestPassingEntriesInFileOrder) {
  std::string many;
  for (int i = 0; i < 310; ++i) many += "[" + std::to_string(i) + "] [INFO] [t] m\n";
  const auto first_and_last = [](const std::vector<LogEntry>& entries) {
    return std::make_pair(entries.front().timestamp, entries.back().timestamp);
  };

  const auto by_default = filter_log_text(many, LogQuery{});
  ASSERT_EQ(by_default.size(), 300u);
  EXPECT_EQ(first_and_last(by_default), std::make_pair(std::string("10"), std::string("309")));

  const std::pair<std::uint64_t, std::size_t> limits[] = {{0, 1}, {1, 1}, {2, 2}, {1000, 310}};
  for (const auto& [limit, size] : limits) {
    LogQuery query;
    query.limit = limit;
    const auto entries = filter_log_text(many, query);
    ASSERT_EQ(entries.size(), size) << limit;
    EXPECT_EQ(entries.back().timestamp, "309") << limit;
  }
}

class LogReaderFiles : public ::testing::Test {
 protected:
  LogReaderFiles() {
    std::filesystem::create_directories(logs_);
    write_text(logs_ / "tavrelo.log", "[1] [INFO] [t] current\n");
    write_text(logs_ / "tavrelo.log.1", "[1] [INFO] [t] backup\n");
    write_text(logs_ / "x", "[1] [INFO] [t] x in logs\n");
    write_text(dir_ / "x", "[1] [INFO] [t] x in the data folder\n");
    write_text(dir_ / "crash.log", "[1] [PANIC] [crash] crash in the data folder\n");
    write_text(logs_ / "crash.log", "[1] [INFO] [t] crash.log in logs\n");
    std::filesystem::create_directories(logs_ / "old");
  }

  std::vector<std::string> messages(std::optional<std::string> file_name) {
    LogQuery query;
    query.file_name = std::move(file_name);
    std::vector<std::string> found;
    for (const auto& entry : read_system_logs(logs_, query)) found.push_back(entry.message);
    return found;
  }

  tavrelo::testing::TempDir dir_;
  std::filesystem::path logs_ = dir_ / "logs";
};

TEST_F(LogReaderFiles, OnlyTheLastComponentNamesTheFile) {
  const std::pair<std::optional<std::string>, std::vector<std::string>> cases[] = {
      {std::nullopt, {"current"}},
      {"tavrelo.log.1", {"backup"}},
      {"../x", {"x in logs"}},
      {"..", {"current"}},
      {".", {"current"}},
      {"", {"current"}},
      {"somewhere/", {"current"}},
      {"crash.log", {"crash in the data folder"}},
      {"../../logs/crash.log", {"crash in the data folder"}},
      {"missing.log", {}},
      {"old", {}},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(messages(name), expected) << name.value_or("(absent)");
}

TEST_F(LogReaderFiles, InvalidUtf8IsReadWithReplacementCharacters) {
  write_text(dir_ / "crash.log", "[1] [PANIC] [crash] cut \xE2\x82\n[2] [PANIC] [crash] next\n");
  EXPECT_EQ(messages("crash.log"), (std::vector<std::string>{"cut \xEF\xBF\xBD", "next"}));
}

TEST(LogEntryJson, KeepsTheFieldOrder) {
  EXPECT_EQ(to_json(LogEntry{"t", "INFO", "SYSTEM", "m"}).dump(),
            R"({"timestamp":"t","level":"INFO","target":"SYSTEM","message":"m"})");
}

TEST(LogReaderCell, ReadsNothingBeforeALoggerIsPublished) {
  LoggerCell cell;
  EXPECT_TRUE(read_system_logs(LogQuery{}, cell).empty());
}

}  // namespace
}  // namespace tavrelo::log
