#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "activity/runtime/activity_services.h"
#include "activity/store/activity_database.h"
#include "activity/stored_journals.h"
#include "fakes/fake_model_replies.h"
#include "ollama/model_server_fixture.h"
#include "support/scoped_time_zone.h"
#include "support/shared_sql.h"
#include "support/working_directory.h"
#include "utils/rfc3339.h"

namespace tavrelo::journal::tests {

// A prompt of resources/ as it must be sent, with each "{}" replaced by the next value.
inline std::string prompt_file(const std::string& name, std::initializer_list<std::string> values = {}) {
  std::ifstream file(std::filesystem::path(TAVRELO_JOURNAL_PROMPTS) / (name + ".txt"), std::ios::binary);
  std::ostringstream read;
  read << file.rdbuf();
  std::string text = read.str();
  EXPECT_FALSE(text.empty()) << name;
  std::size_t from = 0;
  for (const std::string& value : values) {
    const std::size_t at = text.find("{}", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    from = at + value.size();
  }
  return text;
}

// A stored activity database and a fake model server on 127.0.0.1, in UTC, on 2 March 2026.
class JournalTest : public testing::ModelServerTest {
 protected:
  void SetUp() override {
    ModelServerTest::SetUp();
    clock_->set_wall_time(parse_rfc3339("2026-03-02T15:00:00+00:00").value());
    stored_.emplace();
    auto key = activity::read_stored_activity_key();
    ASSERT_TRUE(key.ok()) << key.error_text();
    key_.emplace(std::move(key).value());
    db_path_ = activity::activity_db_path(activity::activity_data_dir()).value();
  }
  void TearDown() override {
    stored_.reset();
    ModelServerTest::TearDown();
  }

  void activity_sql(const std::string& statements) { stored_->sql(statements); }
  // The first column of each row of an activity-database query.
  std::vector<std::string> activity_texts(const std::string& query) {
    std::vector<std::string> rows;
    auto database = activity::open_activity_db(db_path_, *key_);
    EXPECT_TRUE(database.ok());
    if (!database.ok()) return rows;
    auto statement = database->connection().prepare(query);
    EXPECT_TRUE(statement.ok()) << query;
    while (statement.ok() && statement->step().value_or(false)) rows.push_back(statement->column_text(0));
    return rows;
  }

  // The next generate requests answer these texts, in order.
  void reply_with(std::initializer_list<std::string> texts) {
    for (const auto& text : texts)
      server_.script_once("/api/generate", {.body = fakes::replies::generate_reply("chat-model", text)});
  }
  std::vector<fakes::FakeJson> generate_bodies() {
    std::vector<fakes::FakeJson> bodies;
    for (const auto& request : server_.requests_to("/api/generate")) bodies.push_back(request.json());
    return bodies;
  }

  static dates::Date march(unsigned day) {
    return dates::Date{std::chrono::year{2026}, std::chrono::month{3}, std::chrono::day{day}};
  }

  testing::ScopedTimeZone zone_{"UTC"};
  testing::TempDir outside_;
  // Somewhere no git repository encloses.
  tavrelo::testing::ScopedWorkingDirectory working_directory_{outside_.path()};
  std::optional<activity::tests::StoredActivityDb> stored_;
  std::optional<activity::ActivityKey> key_;
  std::filesystem::path db_path_;
};

}  // namespace tavrelo::journal::tests
