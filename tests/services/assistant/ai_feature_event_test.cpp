#include "services/assistant/ai_feature_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/shared_connection.h"
#include "support/shared_sql.h"
#include "support/started_storage.h"
#include "utils/sha256.h"

namespace tavrelo::assistant {
namespace {

using database::AnalyticsFeature;
using database::AnalyticsSurface;
using tavrelo::testing::first_column_texts;

constexpr std::string_view kStoredColumns =
    "SELECT feature || '|' || action || '|' || outcome || '|' || source_id || '|' || surface || '|' || "
    "quantity "
    "|| '|' || character_count || '|' || duration_ms || '|' || support_context FROM analytics_events "
    "ORDER BY occurred_at";

class AiFeatureEventTest : public tavrelo::testing::StartedStorageTest {
 protected:
  std::vector<std::string> stored() { return first_column_texts(kStoredColumns); }
};

TEST_F(AiFeatureEventTest, AnsweredChatTurnIsCountedWithoutItsTexts) {
  // "é" and "ü" are one character each but two bytes: the count is in characters.
  const AiFeatureTurn turn{.feature = AnalyticsFeature::AiChat,
                           .prompt_text = "Refund my café order",
                           .reply_text = "Sure, über fast",
                           .success = true,
                           .elapsed_ms = 1234,
                           .surface = AnalyticsSurface::AiChat};
  ASSERT_TRUE(record_ai_feature_event(turn).ok());
  EXPECT_EQ(stored(), std::vector<std::string>{"ai_chat|ai_turn_completed|success|chat:" +
                                               sha256_hex("Refund my café order") + "|ai_chat|1|35|1234|1"});
}

TEST_F(AiFeatureEventTest, FailedCompanionTurnIsKeyedByItsSession) {
  const AiFeatureTurn turn{.feature = AnalyticsFeature::AiCompanion,
                           .source_text = "session-7",
                           .prompt_text = "hello",
                           .reply_text = std::nullopt,
                           .success = false,
                           .elapsed_ms = 20,
                           .surface = AnalyticsSurface::AiCompanion};
  ASSERT_TRUE(record_ai_feature_event(turn).ok());
  clock_->advance(std::chrono::milliseconds{5});
  ASSERT_TRUE(record_ai_feature_event(turn).ok());  // every turn counts, even the same one again
  const std::string row =
      "ai_companion|ai_turn_failed|failure|companion:" + sha256_hex("session-7") + "|ai_companion|1|5|20|0";
  EXPECT_EQ(stored(), (std::vector<std::string>{row, row}));
}

TEST_F(AiFeatureEventTest, OnlyTheTwoTurnFeaturesAreRecorded) {
  for (AnalyticsFeature other :
       {AnalyticsFeature::Clipboard, AnalyticsFeature::Speech, AnalyticsFeature::Tavrelo}) {
    const auto result = record_ai_feature_event({.feature = other, .prompt_text = "x", .success = true});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error_text(), "ANALYTICS_AI_FEATURE_INVALID");
  }
  EXPECT_TRUE(stored().empty());
}

TEST_F(AiFeatureEventTest, WithoutDatabaseTheTurnFailsToRecord) {
  database::shared_connection().clear();
  const auto result = record_ai_feature_event({.feature = AnalyticsFeature::AiChat, .prompt_text = "x"});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error_text(), "Database not initialized");
}

}  // namespace
}  // namespace tavrelo::assistant
