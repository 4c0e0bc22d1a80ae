#include "logging/client_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "logging/log_test_support.h"
#include "support/temp_dir.h"
#include "utils/regex.h"

namespace tavrelo::log {
namespace {

using namespace std::chrono_literals;

struct ParsedLine {
  std::string timestamp, level, target, message;
  bool operator==(const ParsedLine&) const = default;
};

// The log reader's pattern: timestamp, level, target, message.
std::optional<ParsedLine> parse(const std::string& line) {
  static const Regex::Pointer pattern = Regex::compile(R"(^\[(.*?)\] \[(.*?)\] \[(.*?)\] (.*)$)").value();
  const auto match = pattern->find(line);
  if (!match) return std::nullopt;
  auto group = [&](std::size_t index) { return std::string(match->group(index).value_or("")); };
  return ParsedLine{group(1), group(2), group(3), group(4)};
}

// Page lines written through a published logger and read back from its file.
class ClientLineTest : public ::testing::Test {
 protected:
  ClientLineTest() { cell_.publish(logger_); }

  std::vector<std::string> written(std::string_view level, std::string_view scope, std::string_view message) {
    write_client_log(level, scope, message, cell_);
    flush_log(cell_);
    return tests::read_lines(logger_->log_file_path());
  }

  tavrelo::testing::TempDir dir_;
  tests::TimeZoneScope zone_{"UTC0"};
  tests::ManualClockScope clock_{tests::kNewYear2026Utc + 7ms};
  std::shared_ptr<LogManager> logger_ = std::make_shared<LogManager>(dir_ / "logs");
  LoggerCell cell_;
};

TEST_F(ClientLineTest, EachCallWritesOneLineThatParsesBackToItsFields) {
  struct Case {
    std::string name, level, scope, message;
    ParsedLine expected;
  };
  const std::string ts = "2026-01-01 00:00:00.007";
  const Case cases[] = {
      {"plain", "info", "settings", "Saved 3 keys", {ts, "INFO", "settings", "Saved 3 keys"}},
      {"empty scope", "warn", "", "slow poll", {ts, "WARN", "FRONTEND", "slow poll"}},
      {"line breaks",
       "error",
       "ui",
       "first\r\nsecond\tthird",
       {ts, "ERROR", "ui", "first\\r\\nsecond\\tthird"}},
      {"forged next line",
       "info",
       "ui",
       "ok\n[2026-01-01 00:00:00.000] [ERROR] [SYSTEM] fake",
       {ts, "INFO", "ui", "ok\\n[2026-01-01 00:00:00.000] [ERROR] [SYSTEM] fake"}},
      {"brackets in level and scope",
       "INFO] [ERROR",
       "a] [SYSTEM",
       "m",
       {ts, "INFO) (ERROR", "a) (SYSTEM", "m"}},
      {"other controls",
       "info",
       "x\x1b",
       "bell\x07 del\x7f nel\u0085 ls\u2028 ps\u2029 ok\u00e9",
       {ts, "INFO", "x\\u{1B}", "bell\\u{7} del\\u{7F} nel\\u{85} ls\\u{2028} ps\\u{2029} ok\u00e9"}},
  };
  std::size_t lines = 0;
  for (const Case& c : cases) {
    const auto file = written(c.level, c.scope, c.message);
    ASSERT_EQ(file.size(), ++lines) << c.name;
    EXPECT_EQ(parse(file.back()), c.expected) << c.name << ": " << file.back();
  }
}

TEST_F(ClientLineTest, LongFieldsAreCutWithoutSplittingACharacterOrAnEscape) {
  // 8191 bytes, then a two-byte character that would pass the cap.
  const std::string message = std::string(kClientMessageCap - 1, 'a') + "\u00e9tail";
  const auto file = written("info", std::string(300, 's'), message);
  ASSERT_EQ(file.size(), 1u);
  const auto line = parse(file[0]);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->target, std::string(kClientLabelCap, 's'));
  EXPECT_EQ(line->message, std::string(kClientMessageCap - 1, 'a') + std::string(kClientTruncationMark));

  const std::string escapes = std::string(kClientMessageCap - 1, 'b') + "\n";
  EXPECT_EQ(client_log_fields("info", "", escapes).message,
            std::string(kClientMessageCap - 1, 'b') + std::string(kClientTruncationMark));
  const std::string exact = std::string(kClientMessageCap, 'c');
  EXPECT_EQ(client_log_fields("info", "", exact).message, exact) << "at the cap nothing is cut";
}

}  // namespace
}  // namespace tavrelo::log
