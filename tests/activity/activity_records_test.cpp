#include "activity/model/activity_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

Clock::WallTime at(std::string_view text) {
  return parse_rfc3339(text).value();
}

StructuredJournal sample_journal() {
  StructuredJournal journal;
  journal.date = "2026-06-03";
  journal.truth_score = 72;
  journal.dominant_state = DominantState::MeetingHeavy;
  journal.what_i_did = {"Reviewed the parser", "Answered mail"};
  journal.what_blocked_me = {"Slow build"};
  journal.evidence_links = {{"c1", EvidenceSourceType::DerivedTracker, "app_name", "Editor",
                             at("2026-06-03T09:00:00+02:00"), at("2026-06-03T09:30:00.5+02:00"), 0.9F,
                             PrivacyLevel::Private}};
  journal.missing_context_warnings = {"No calendar"};
  return journal;
}

TEST(ActivityRecords, JournalIsWrittenCompactInDeclarationOrderAndReadsBackTheSame) {
  const StructuredJournal journal = sample_journal();
  const std::string text = structured_journal_json(journal);
  EXPECT_EQ(text,
            R"({"date":"2026-06-03","truth_score":72,"dominant_state":"meeting_heavy",)"
            R"("what_i_did":["Reviewed the parser","Answered mail"],"what_moved_forward":[],)"
            R"("what_blocked_me":["Slow build"],"what_i_left_unfinished":[],"what_to_continue_tomorrow":[],)"
            R"("evidence_links":[{"claim_id":"c1","source_type":"derived_tracker","source_key":"app_name",)"
            R"("source_value":"Editor","timestamp_start":"2026-06-03T07:00:00Z",)"
            R"("timestamp_end":"2026-06-03T07:30:00.500Z","confidence":0.9,"privacy_level":"private"}],)"
            R"("missing_context_warnings":["No calendar"]})");
  const auto read = read_structured_journal(text);
  ASSERT_TRUE(read.ok()) << read.error_text();
  EXPECT_EQ(*read, journal);
}

TEST(ActivityRecords, JournalReadingIsStrict) {
  const std::string valid = structured_journal_json(sample_journal());
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = valid;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::vector<std::pair<std::string, std::string>> broken = {
      {"missing field", replaced(R"("date":"2026-06-03",)", "")},
      {"score above a byte", replaced(R"("truth_score":72)", R"("truth_score":256)")},
      {"score with a fraction", replaced(R"("truth_score":72)", R"("truth_score":72.5)")},
      {"state outside its words", replaced(R"("meeting_heavy")", R"("meetings")")},
      {"source outside its words", replaced(R"("derived_tracker")", R"("screenshot")")},
      {"time that is no time", replaced(R"("2026-06-03T07:00:00Z")", R"("9 o'clock")")},
      {"evidence without confidence", replaced(R"("confidence":0.9,)", "")},
  };
  for (const auto& [what, text] : broken) EXPECT_FALSE(read_structured_journal(text).ok()) << what;

  const auto extra = read_structured_journal(replaced(R"({"date")", R"({"mood":"fine","date")"));
  EXPECT_TRUE(extra.ok()) << "unknown keys are ignored: " << extra.error_text();
}

TEST(ActivityRecords, EventsAreShownToTheModelWithElevenKeysAndNulls) {
  RawActivityEvent event;
  event.timestamp_start = event.timestamp_end = event.created_at = at("2026-01-02T03:04:05+00:00");
  event.app_name = "Browser";
  event.browser_domain = "example.com";
  event.event_type = "active_window";
  event.event_value = "category:Browsing";
  EXPECT_EQ(raw_events_json({event}),
            R"([{"timestamp_start":"2026-01-02T03:04:05Z","timestamp_end":"2026-01-02T03:04:05Z",)"
            R"("app_name":"Browser","window_title":null,"tab_title":null,"browser_domain":"example.com",)"
            R"("active_file_title":null,"event_type":"active_window","event_value":"category:Browsing",)"
            R"("privacy_level":"safe","created_at":"2026-01-02T03:04:05Z"}])");
  EXPECT_EQ(raw_events_json({}), "[]");
}

TEST(ActivityRecords, RowsReadTheirWordsAndTimesAndRefuseOthers) {
  auto connection = database::Connection::open(":memory:").value();
  ASSERT_TRUE(connection.execute("CREATE TABLE events (a, b, c, d, e, f, g, h, i, j, k)").ok());
  ASSERT_TRUE(
      connection
          .execute("INSERT INTO events VALUES ('2026-01-02T03:04:05+00:00', '2026-01-02T03:04:06+00:00', "
                   "'Editor', 'main.cpp', NULL, NULL, NULL, 'active_window', NULL, 'sensitive', "
                   "'2026-01-02T03:04:06+00:00')")
          .ok());
  const auto first_row = [&](const std::string& query) {
    auto statement = connection.prepare(query).value();
    EXPECT_TRUE(statement.step().value());
    return statement;
  };
  auto event = raw_event_from_row(first_row("SELECT * FROM events"));
  ASSERT_TRUE(event.ok()) << event.error_text();
  EXPECT_EQ(event->privacy_level, PrivacyLevel::Sensitive);
  EXPECT_EQ(event->window_title, "main.cpp");
  EXPECT_EQ(event->tab_title, std::nullopt);
  EXPECT_EQ(event->timestamp_end, at("2026-01-02T03:04:06Z"));
  EXPECT_FALSE(
      raw_event_from_row(first_row("SELECT a, b, c, d, e, f, g, h, i, 'public', k FROM events")).ok());
  EXPECT_FALSE(raw_event_from_row(first_row("SELECT 'soon', b, c, d, e, f, g, h, i, j, k FROM events")).ok());

  auto session = derived_session_from_row(
      first_row("SELECT a, b, 'meeting_heavy', 'tavrelo', NULL, 3, 7, NULL, 0.25 FROM events"));
  ASSERT_TRUE(session.ok()) << session.error_text();
  EXPECT_EQ(session->focus_session_type, FocusSessionType::MeetingHeavy);
  EXPECT_EQ(focus_session_display_name(session->focus_session_type), "MeetingHeavy");
  EXPECT_EQ(session->context_switch_count, 3);
  EXPECT_EQ(session->evidence_density_score, 0.25F);
  EXPECT_FALSE(
      derived_session_from_row(first_row("SELECT a, b, 'DeepWork', NULL, NULL, 0, 0, NULL, 0 FROM events"))
          .ok());
}

}  // namespace
}  // namespace tavrelo::activity
