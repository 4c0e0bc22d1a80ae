#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/store/activity_database.h"
#include "activity/store/activity_key.h"
#include "database/analytics/analytics_ids.h"
#include "database/connection.h"
#include "platform/local/file_credential_store.h"
#include "platform/local/file_key_protection.h"
#include "support/sim_program_fixture.h"

// The journal page's commands as `tavrelo invoke` answers them, over journals written into the
// encrypted activity database with the key the program stored.
namespace tavrelo::testing {
namespace {

using ordered = nlohmann::ordered_json;
using Texts = std::vector<std::string>;

class JournalCli : public SimProgramTest {
 protected:
  void SetUp() override {
    // Far from UTC, so that a time shown in the machine's zone would differ.
    program_.set_env("TZ", "Pacific/Kiritimati");
    ASSERT_EQ(run("enable_activity_runtime", R"({"consentGranted": true})").exit_code, 0);
    activity_sql(
        "INSERT INTO journals (id, date, title, emoji, truth_score, dominant_state, journal_json, "
        "rendered_markdown, created_at, updated_at) VALUES "
        "('j-old', '2026-03-01', 'Planning', '🗂', 80, 'light_work', '{}', 'planned the week', "
        "'2026-03-01T08:00:00+00:00', 't'),"
        "('j-new', '2026-03-02', 'Deep Focus', '🎯', 90, 'deep_work', '{}', '# Focus\nwrote the parser', "
        "'2026-03-02T17:05:09.123+00:00', 't'),"
        "('j-pending', '2026-03-03', 'Focus soon', NULL, 0, 'deep_work', '{}', 'pending', "
        "'2026-03-03T08:00:00+00:00', 't');"
        "INSERT INTO evidence_links (journal_id, claim_id, source_type, source_key, source_value, "
        "timestamp_start, timestamp_end, confidence, privacy_level) "
        "VALUES ('j-new', 'c1', 'app', 'Editor', NULL, 't', 't', 1.0, 'safe')");
  }

  ProgramOutput run(const std::string& command, const std::string& args = "{}") {
    return program_.run(
        {"invoke", command, args, "--data-dir", data_.string(), "--now", "2026-03-04T12:00:00Z"});
  }
  ordered answer(const std::string& command, const std::string& args = "{}") {
    const auto output = run(command, args);
    EXPECT_EQ(output.exit_code, 0) << command << ": " << output.err;
    return output.exit_code == 0 ? ordered::parse(output.out) : ordered();
  }
  Texts listed_ids(const std::string& args = "{}") {
    Texts ids;
    for (const auto& entry : answer("get_journal_entries", args)) ids.push_back(entry["id"]);
    return ids;
  }

  // The activity database opened with the key from the program's own credential file.
  void activity_sql(const std::string& statements) {
    platform::local::FileKeyProtection protection(data_);
    platform::local::FileCredentialStore credentials(data_, protection);
    auto key = activity::ActivityKeyStore(credentials, data_ / "activity").read();
    ASSERT_TRUE(key.ok()) << key.error_text();
    auto database = activity::open_activity_db(data_ / "activity" / "activity.db", *key);
    ASSERT_TRUE(database.ok()) << database.error_text();
    ASSERT_TRUE(database->connection().execute(statements).ok()) << database->connection().error_text();
  }
  Texts main_texts(const std::string& query) {
    Texts rows;
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    auto statement = connection->prepare(query);
    EXPECT_TRUE(statement.ok()) << query;
    while (statement.ok() && statement->step().value_or(false)) rows.push_back(statement->column_text(0));
    return rows;
  }
  void main_sql(const std::string& statements) {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    ASSERT_TRUE(connection->execute(statements).ok()) << connection->error_text();
  }
};

TEST_F(JournalCli, ListsWrittenJournalsNewestFirstInTheirOwnOffset) {
  const ordered entries = answer("get_journal_entries");
  ASSERT_EQ(entries.size(), 2U) << "the pending journal is not listed";
  EXPECT_EQ(entries[0], (ordered{{"id", "j-new"},
                                 {"date", "2026-03-02"},
                                 {"title", "Deep Focus"},
                                 {"emoji", "🎯"},
                                 {"timestamp", "17:05"},
                                 {"rawText", "# Focus\nwrote the parser"},
                                 {"dominantState", "deep_work"}}));

  const std::pair<const char*, Texts> pages[] = {
      {R"({"limit": 0})", {"j-new"}},
      {R"({"limit": -5})", {"j-new"}},
      {R"({"limit": 500})", {"j-new", "j-old"}},
      {R"({"offset": -3, "limit": 1})", {"j-new"}},
      {R"({"offset": 1})", {"j-old"}},
      {R"({"search": "FOCUS"})", {"j-new"}},
      {R"({"search": "pending"})", {}},
      {R"({"dateFilter": "2026-03-01"})", {"j-old"}},
      {R"({"dateFilter": " ", "search": "plan"})", {"j-old"}},
  };
  for (const auto& [args, ids] : pages) EXPECT_EQ(listed_ids(args), ids) << args;
  EXPECT_NE(run("get_journal_entries", R"({"limit": "ten"})").err.find("limit"), std::string::npos);
}

TEST_F(JournalCli, EditingRecordsOneEventAndDeletingRemovesTheJournalsEventsOnly) {
  const std::string source = database::opaque_source_id("journal", "j-new");
  main_sql(
      "INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, source_id, surface, "
      "created_at) VALUES ('analytics:old-view', 't', 'journal', 'journal_opened', 'success', '" +
      source + "', 'journal', 't'), ('analytics:other', 't', 'journal', 'journal_opened', 'success', '" +
      database::opaque_source_id("journal", "j-old") + "', 'journal', 't')");

  EXPECT_EQ(answer("update_journal_entry", R"({"id": "no-such-journal", "newText": "lost"})"), nullptr);
  EXPECT_EQ(listed_ids(R"({"search": "lost"})"), Texts{});
  EXPECT_EQ(main_texts("SELECT action FROM analytics_events WHERE action = 'journal_edited'"), Texts{})
      << "nothing was edited";
  EXPECT_EQ(answer("update_journal_entry", R"({"id": "j-new", "newText": "rewritten text"})"), nullptr);
  EXPECT_EQ(answer("get_journal_entries", R"({"limit": 1})")[0]["rawText"], "rewritten text");
  EXPECT_EQ(main_texts("SELECT action || '|' || outcome || '|' || character_count || '|' || surface FROM "
                       "analytics_events WHERE feature = 'journal' AND source_id = '" +
                       source + "' ORDER BY action"),
            (Texts{"journal_edited|success|14|journal", "journal_opened|success|0|journal"}));
  EXPECT_NE(run("update_journal_entry", R"({"id": "j-new"})").exit_code, 0) << "newText is required";

  EXPECT_EQ(answer("delete_journal_entry", R"({"id": "j-new"})"), nullptr);
  EXPECT_EQ(listed_ids(), Texts{"j-old"});
  EXPECT_EQ(main_texts("SELECT event_id FROM analytics_events WHERE feature = 'journal'"),
            Texts{"analytics:other"});
  EXPECT_EQ(answer("delete_journal_entry", R"({"id": "j-new"})"), nullptr) << "a repeated delete succeeds";
}

}  // namespace
}  // namespace tavrelo::testing
