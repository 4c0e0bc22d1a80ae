#include "logging/message_visitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logging/file_log_layer.h"
#include "logging/log_test_support.h"
#include "support/temp_dir.h"

namespace tavrelo::log {
namespace {

using namespace std::chrono_literals;

std::string render(const std::vector<EventField>& fields) {
  MessageVisitor visitor;
  for (const auto& field : fields) visitor.record(field);
  return visitor.message();
}

constexpr auto kText = FieldKind::kText;
constexpr auto kDebug = FieldKind::kDebug;

TEST(MessageVisitor, RendersFieldsInRecordedOrder) {
  struct Case {
    std::vector<EventField> fields;
    std::string expected;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"message", kText, "x"}, {"a", kDebug, "1"}}, "x a=1"},
      {{{"a", kDebug, "1"}, {"message", kText, "x"}}, "a=1 x"},
      {{{"message", kText, "\"kept\""}}, "\"kept\""},
      {{{"message", kDebug, "\"quoted\""}}, "quoted"},
      {{{"message", kDebug, "\"a\" and \"b\""}}, "a\" and \"b"},
      {{{"message", kDebug, "\"\""}}, ""},
      {{{"message", kDebug, "\""}}, "\""},
      {{{"message", kDebug, "\"open"}}, "\"open"},
      {{{"message", kDebug, "Some(3)"}}, "Some(3)"},
      {{{"path", kText, "C:\\x y"}, {"name", kDebug, "\"s\""}, {"ok", kDebug, "true"}},
       "path=C:\\x y name=\"s\" ok=true"},
  };
  for (const auto& c : cases) EXPECT_EQ(render(c.fields), c.expected);
}

class FileLogLayerTest : public ::testing::Test {
 protected:
  std::string written() const {
    logger_->flush();
    return tests::read_text(logger_->log_file_path());
  }

  tavrelo::testing::TempDir dir_;
  tests::TimeZoneScope zone_{"UTC0"};
  tests::ManualClockScope clock_{tests::kNewYear2026Utc};
  std::shared_ptr<LogManager> logger_ = std::make_shared<LogManager>(dir_.path());
  LoggerCell cell_;
  FileLogLayer layer_{cell_};
};

TEST_F(FileLogLayerTest, WritesNothingBeforePublication) {
  layer_.on_event({EventLevel::kError, "lib::mod", {{"message", kText, "lost"}}});
  EXPECT_FALSE(std::filesystem::exists(logger_->log_file_path()));
}

TEST_F(FileLogLayerTest, WritesEveryLevelWithItsNameAndTheRenderedFields) {
  ASSERT_TRUE(cell_.publish(logger_));
  logger_->set_level("ALL");  // the default level would drop DEBUG and TRACE
  const std::pair<EventLevel, const char*> levels[] = {{EventLevel::kTrace, "TRACE"},
                                                       {EventLevel::kDebug, "DEBUG"},
                                                       {EventLevel::kInfo, "INFO"},
                                                       {EventLevel::kWarn, "WARN"},
                                                       {EventLevel::kError, "ERROR"}};
  std::string expected;
  for (const auto& [level, name] : levels) {
    layer_.on_event({level, "hyper::client", {{"message", kText, "x"}, {"a", kDebug, "1"}}});
    expected += std::string("[2026-01-01 00:00:00.000] [") + name + "] [hyper::client] x a=1\n";
  }
  EXPECT_EQ(written(), expected);
}

TEST_F(FileLogLayerTest, EmptyRenderingWritesNoLine) {
  ASSERT_TRUE(cell_.publish(logger_));
  layer_.on_event({EventLevel::kInfo, "t", {}});
  layer_.on_event({EventLevel::kInfo, "t", {{"message", kText, ""}}});
  layer_.on_event({EventLevel::kInfo, "t", {{"message", kText, "kept"}}});
  EXPECT_EQ(written(), "[2026-01-01 00:00:00.000] [INFO] [t] kept\n");
}

}  // namespace
}  // namespace tavrelo::log
