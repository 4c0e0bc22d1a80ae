#include <gtest/gtest.h>

#include <memory>

#include "database/analytics/analytics_event.h"
#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "database/analytics/analytics_writer.h"
#include "database/shared_connection.h"
#include "storage_fixture.h"
#include "utils/clock.h"
#include "utils/json_record.h"
#include "utils/sha256.h"

namespace tavrelo::database::tests {
namespace {

const std::string kSha256OfAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

AnalyticsEventInput valid_event() {
  return {.event_id = "analytics:1",
          .occurred_at = "2025-01-01T10:00:00.000Z",
          .feature = AnalyticsFeature::Clipboard,
          .action = AnalyticsAction::ClipboardCaptured,
          .outcome = AnalyticsOutcome::Success,
          .source_id = "clipboard:" + kSha256OfAbc,
          .surface = AnalyticsSurface::ClipboardMenu,
          .quantity = 1,
          .character_count = 12};
}

TEST(AnalyticsValidation, ChecksRulesInOrder) {
  struct Case {
    std::string name;
    std::function<void(AnalyticsEventInput&)> change;
    std::string error;  // empty: valid
  };
  const std::vector<Case> cases = {
      {"valid", [](auto&) {}, ""},
      {"empty id", [](auto& e) { e.event_id = ""; }, "ANALYTICS_EVENT_ID_INVALID"},
      {"id of 129 bytes", [](auto& e) { e.event_id = std::string(129, 'x'); }, "ANALYTICS_EVENT_ID_INVALID"},
      {"id of 128 bytes", [](auto& e) { e.event_id = std::string(128, 'x'); }, ""},
      {"date alone", [](auto& e) { e.occurred_at = "2025-01-01"; }, "ANALYTICS_TIMESTAMP_INVALID"},
      {"no offset", [](auto& e) { e.occurred_at = "2025-01-01T10:00:00"; }, "ANALYTICS_TIMESTAMP_INVALID"},
      {"numeric offset", [](auto& e) { e.occurred_at = "2025-01-01T17:00:00+07:00"; }, ""},
      {"negative quantity", [](auto& e) { e.quantity = -1; }, "ANALYTICS_METRIC_OUT_OF_RANGE"},
      {"negative characters", [](auto& e) { e.character_count = -1; }, "ANALYTICS_METRIC_OUT_OF_RANGE"},
      {"negative duration", [](auto& e) { e.duration_ms = -1; }, "ANALYTICS_METRIC_OUT_OF_RANGE"},
      {"negative focus", [](auto& e) { e.focus_duration_ms = -1; }, "ANALYTICS_METRIC_OUT_OF_RANGE"},
      {"negative results", [](auto& e) { e.result_count = -1; }, "ANALYTICS_METRIC_OUT_OF_RANGE"},
      {"zero metrics", [](auto& e) { e.duration_ms = 0; e.quantity = 0; }, ""},
      {"metric checked before source",
       [](auto& e) { e.quantity = -1; e.source_id = "task:abc"; }, "ANALYTICS_METRIC_OUT_OF_RANGE"},
      {"absent source", [](auto& e) { e.source_id.reset(); }, ""},
      {"vault uuid source", [](auto& e) { e.source_id = "mfa:0f8fad5b-d9cb-469f-a165-70867728950e"; }, ""},
      {"empty source", [](auto& e) { e.source_id = ""; }, "ANALYTICS_SOURCE_ID_NOT_OPAQUE"},
      {"capital kind", [](auto& e) { e.source_id = "Snippet:abc"; }, "ANALYTICS_SOURCE_ID_NOT_OPAQUE"},
      {"nothing after kind", [](auto& e) { e.source_id = "snippet:"; }, "ANALYTICS_SOURCE_ID_NOT_OPAQUE"},
      {"space", [](auto& e) { e.source_id = "snippet:a b"; }, "ANALYTICS_SOURCE_ID_NOT_OPAQUE"},
      {"unknown kind", [](auto& e) { e.source_id = "task:abc"; }, "ANALYTICS_SOURCE_ID_NOT_OPAQUE"},
      {"second colon", [](auto& e) { e.source_id = "snippet:a:b"; }, "ANALYTICS_SOURCE_ID_NOT_OPAQUE"},
      {"no colon", [](auto& e) { e.source_id = "snippet"; }, "ANALYTICS_SOURCE_ID_NOT_OPAQUE"},
      {"129 bytes", [](auto& e) { e.source_id = "snippet:" + std::string(121, 'a'); }, "ANALYTICS_SOURCE_ID_NOT_OPAQUE"},
      {"128 bytes", [](auto& e) { e.source_id = "snippet:" + std::string(120, 'a'); }, ""},
  };
  for (const auto& c : cases) {
    auto event = valid_event();
    c.change(event);
    const auto outcome = validate_analytics_event(event);
    EXPECT_EQ(outcome.ok() ? std::string() : outcome.error_text(), c.error) << c.name;
  }
}

TEST(AnalyticsIds, OpaqueSourceIdIsTheKindAndTheSha256Hex) {
  EXPECT_EQ(opaque_source_id("snippet", "abc"), "snippet:" + kSha256OfAbc);
  EXPECT_TRUE(is_opaque_source_id(opaque_source_id("speech", "any raw id with spaces")));
}

TEST(AnalyticsIds, SupportContextIsAnAsciiCaseInsensitiveSubstringMatch) {
  for (const auto& [text, expected] : std::vector<std::pair<std::string, bool>>{
           {"Refund please", true}, {"ISLAND", true}, {"Showcase", true}, {"tindak lanjut besok", true},
           {"Hello world", false}, {"", false}, {"SUPPORT\xC3\x89", true}, {"\xC3\x89SCALATION", false}}) {
    EXPECT_EQ(detect_support_context(text), expected) << text;
  }
}

TEST(AnalyticsIds, EventIdDependsOnEveryPartAndTreatsAbsentSourceAsEmpty) {
  const auto base = derive_analytics_event_id(AnalyticsFeature::Tavrelo, AnalyticsAction::SnippetExpanded,
                                              std::string("snippet:x"), "2025-01-01T00:00:00Z");
  EXPECT_EQ(base.size(), std::string("analytics:").size() + 64);
  EXPECT_TRUE(base.starts_with("analytics:"));
  EXPECT_NE(base, derive_analytics_event_id(AnalyticsFeature::Clipboard, AnalyticsAction::SnippetExpanded,
                                            std::string("snippet:x"), "2025-01-01T00:00:00Z"));
  EXPECT_NE(base, derive_analytics_event_id(AnalyticsFeature::Tavrelo, AnalyticsAction::SnippetCreated,
                                            std::string("snippet:x"), "2025-01-01T00:00:00Z"));
  EXPECT_NE(base, derive_analytics_event_id(AnalyticsFeature::Tavrelo, AnalyticsAction::SnippetExpanded,
                                            std::string("snippet:y"), "2025-01-01T00:00:00Z"));
  EXPECT_NE(base, derive_analytics_event_id(AnalyticsFeature::Tavrelo, AnalyticsAction::SnippetExpanded,
                                            std::string("snippet:x"), "2025-01-01T00:00:00+00:00"));
  EXPECT_EQ(derive_analytics_event_id(AnalyticsFeature::Mfa, AnalyticsAction::MfaTriggered, std::nullopt, "t"),
            derive_analytics_event_id(AnalyticsFeature::Mfa, AnalyticsAction::MfaTriggered, std::string(), "t"));
  // The separators keep "ab" + "c" apart from "a" + "bc".
  EXPECT_EQ(derive_analytics_event_id(AnalyticsFeature::Tavrelo, AnalyticsAction::SnippetExpanded, std::nullopt, "x"),
            "analytics:" + sha256_hex(std::string("tavrelo\0snippet_expanded\0\0x\0", 28)));
}

TEST(AnalyticsVocabulary, WireTextsDecodeBackToTheirValues) {
  const auto& features = json::EnumTraits<AnalyticsFeature>::variants;
  const auto& actions = json::EnumTraits<AnalyticsAction>::variants;
  EXPECT_EQ(std::size(features), 11u);
  EXPECT_EQ(std::size(actions), 30u);
  EXPECT_EQ(std::size(json::EnumTraits<AnalyticsOutcome>::variants), 4u);
  EXPECT_EQ(std::size(json::EnumTraits<AnalyticsSurface>::variants), 10u);
  EXPECT_EQ(analytics_feature_as_str(AnalyticsFeature::ActivityTracker), "activity_tracker");
  EXPECT_EQ(analytics_action_as_str(AnalyticsAction::TaskCompletedP4), "task_completed_p4");
  EXPECT_EQ(analytics_outcome_as_str(AnalyticsOutcome::Cancelled), "cancelled");
  EXPECT_EQ(analytics_surface_as_str(AnalyticsSurface::TasksMagicMenu), "tasks_magic_menu");
  for (const auto& variant : actions)
    EXPECT_EQ(json::read_value<AnalyticsAction>(Json(std::string(variant.name))).value(), variant.value);
}

TEST(AnalyticsEventJson, ReadsTheRecordStrictlyAndIgnoresUnknownKeys) {
  const auto event = json::read_text<AnalyticsEventInput>(
      R"({"event_id":"ui:1","occurred_at":"2025-01-01T00:00:00Z","feature":"journal","action":"journal_opened",)"
      R"("outcome":"empty","source_id":null,"surface":"journal","quantity":0,"character_count":3,)"
      R"("duration_ms":5,"support_context":true,"legacy":false,"extra":"ignored"})");
  ASSERT_TRUE(event.ok()) << event.error_text();
  EXPECT_EQ(event->feature, AnalyticsFeature::Journal);
  EXPECT_EQ(event->source_id, std::nullopt);
  EXPECT_EQ(event->duration_ms, 5);
  EXPECT_EQ(event->focus_duration_ms, std::nullopt);
  EXPECT_TRUE(event->support_context);

  const auto missing = json::read_value<AnalyticsEventInput>(
      Json::parse(R"({"event_id":"ui:1","occurred_at":"t","feature":"journal","action":"journal_opened",)"
                  R"("outcome":"empty","surface":"journal","character_count":3,"support_context":true,"legacy":false})"));
  EXPECT_EQ(missing.error_text(), "missing field `quantity`");
  const auto wrong_case = json::read_value<AnalyticsFeature>(Json("Journal"));
  EXPECT_FALSE(wrong_case.ok());
  const auto wrong_type = json::read_value<AnalyticsEventInput>(
      Json::parse(R"({"event_id":"ui:1","occurred_at":"t","feature":"journal","action":"journal_opened",)"
                  R"("outcome":"empty","surface":"journal","quantity":"1","character_count":3,)"
                  R"("support_context":true,"legacy":false})"));
  EXPECT_FALSE(wrong_type.ok());
}

class AnalyticsRecorderTest : public StorageTest {
 protected:
  void TearDown() override {
    set_process_clock(std::make_shared<RealClock>());
    StorageTest::TearDown();
  }
  Result<bool> record(const AnalyticsEventInput& event) {
    return shared_connection().with_connection(
        [&](Connection& connection) { return record_analytics_event(connection, event); });
  }
};

TEST_F(AnalyticsRecorderTest, RecordsEveryColumnAndStoresAnIdenticalEventOnce) {
  set_process_clock(std::make_shared<ManualClock>(Clock::WallTime(std::chrono::milliseconds(1'767'225'600'120))));
  start();
  auto event = valid_event();
  event.duration_ms = 40;
  event.support_context = true;
  EXPECT_EQ(record(event).value(), true);
  EXPECT_EQ(record(event).value(), false);
  EXPECT_EQ(texts("SELECT event_id || '|' || occurred_at || '|' || feature || '|' || action || '|' || outcome || '|' "
                  "|| source_id || '|' || surface || '|' || quantity || '|' || character_count || '|' || duration_ms "
                  "|| '|' || COALESCE(focus_duration_ms, 'null') || '|' || COALESCE(result_count, 'null') || '|' || "
                  "support_context || '|' || legacy || '|' || created_at FROM analytics_events"),
            std::vector<std::string>{"analytics:1|2025-01-01T10:00:00.000Z|clipboard|clipboard_captured|success|" +
                                     *event.source_id +
                                     "|clipboard_menu|1|12|40|null|null|1|0|2026-01-01T00:00:00.120+00:00"});
}

TEST_F(AnalyticsRecorderTest, InvalidEventsWriteNothing) {
  start();
  auto event = valid_event();
  event.source_id = "snippet:not ok";
  EXPECT_EQ(record(event).error_text(), "ANALYTICS_SOURCE_ID_NOT_OPAQUE");
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events"), 0);
}

TEST_F(AnalyticsRecorderTest, TrackingDerivesTheIdSoTheCallerChoosesTheDeduplicationWindow) {
  start();
  const AnalyticsMetrics metrics{.quantity = 1};
  auto track_day = [&](std::string_view day) {
    return shared_connection().with_connection([&](Connection& connection) {
      return track_analytics_event(connection, day, AnalyticsFeature::ActivityTracker,
                                   AnalyticsAction::TrackerDaySummarized, AnalyticsOutcome::Success,
                                   std::string("day:2026-01-01"), AnalyticsSurface::Background, metrics);
    });
  };
  EXPECT_EQ(track_day("2026-01-01T00:00:00Z").value(), true);
  EXPECT_EQ(track_day("2026-01-01T00:00:00Z").value(), false);
  EXPECT_EQ(track_day("2026-01-02T00:00:00Z").value(), true);
  EXPECT_EQ(texts("SELECT event_id FROM analytics_events ORDER BY occurred_at").front(),
            derive_analytics_event_id(AnalyticsFeature::ActivityTracker, AnalyticsAction::TrackerDaySummarized,
                                      std::string("day:2026-01-01"), "2026-01-01T00:00:00Z"));
}

TEST_F(AnalyticsRecorderTest, LockedEntryStampsEachCallDistinctlyEvenOnAStoppedClock) {
  set_process_clock(std::make_shared<ManualClock>());
  EXPECT_EQ(track_analytics_event_locked(AnalyticsFeature::Tavrelo, AnalyticsAction::SnippetExpanded,
                                         AnalyticsOutcome::Success, std::nullopt, AnalyticsSurface::Background, {})
                .error_text(),
            "Database not initialized");
  start();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(track_analytics_event_locked(AnalyticsFeature::Tavrelo, AnalyticsAction::SnippetExpanded,
                                           AnalyticsOutcome::Success, opaque_source_id("snippet", "u1"),
                                           AnalyticsSurface::Background, {.quantity = 1}).value(),
              true);
  }
  const auto stamps = texts("SELECT occurred_at FROM analytics_events ORDER BY occurred_at");
  ASSERT_EQ(stamps.size(), 2u);
  EXPECT_NE(stamps[0], stamps[1]);
  EXPECT_EQ(stamps[0].size(), std::string("2026-01-01T00:00:00.000000000Z").size());
  EXPECT_TRUE(stamps[0].ends_with("Z"));
}

Result<bool> track_expansion(std::string_view raw_id) {
  return track_analytics_event_locked(AnalyticsFeature::Tavrelo, AnalyticsAction::SnippetExpanded,
                                      AnalyticsOutcome::Success, opaque_source_id("snippet", raw_id),
                                      AnalyticsSurface::Background, {.quantity = 1});
}

TEST_F(AnalyticsRecorderTest, WithAWriterRunningEventsAreQueuedAndAllWritten) {
  start();
  {
    AnalyticsWriter writer;
    for (int i = 0; i < 300; ++i) ASSERT_EQ(track_expansion("u" + std::to_string(i % 7)).value(), true);
    writer.flush();
    EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events"), 300);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT source_id) FROM analytics_events"), 7);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(track_expansion("late").ok());
  }  // stopping writes what is still queued
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events"), 305);
}

TEST_F(AnalyticsRecorderTest, WithAWriterRunningErrorsStillReachTheCaller) {
  AnalyticsWriter writer;
  EXPECT_EQ(track_expansion("x").error_text(), "Database not initialized");
  start();
  EXPECT_EQ(track_analytics_event_locked(AnalyticsFeature::Tavrelo, AnalyticsAction::SnippetExpanded,
                                         AnalyticsOutcome::Success, std::string("snippet:bad id"),
                                         AnalyticsSurface::Background, {})
                .error_text(),
            "ANALYTICS_SOURCE_ID_NOT_OPAQUE");
}

TEST_F(AnalyticsRecorderTest, ARefusedEventCostsOnlyItselfAndTheWriterGoesOn) {
  start();
  exec("CREATE TRIGGER refuse_one BEFORE INSERT ON analytics_events WHEN NEW.source_id = '" +
       opaque_source_id("snippet", "refused") + "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  AnalyticsWriter writer;
  for (std::string_view raw : {"before", "refused", "after"}) ASSERT_TRUE(track_expansion(raw).ok());
  writer.flush();
  ASSERT_TRUE(track_expansion("later").ok());
  writer.flush();
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events WHERE source_id = '" + opaque_source_id("snippet", "refused") + "'"), 0);
}

}  // namespace
}  // namespace tavrelo::database::tests
