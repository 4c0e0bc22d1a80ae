#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "activity/store/activity_database.h"
#include "support/temp_dir.h"

namespace tavrelo::activity::tests {

// A fresh encrypted activity database under a fixed key, with SQL helpers for seeding and reading.
class ActivityDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = open_activity_db(activity_db_path(data.path()).value(), key);
    ASSERT_TRUE(opened.ok()) << opened.error_text();
    database.emplace(std::move(opened).value());
  }

  database::Connection& connection() { return database->connection(); }
  void sql(const std::string& statements) {
    ASSERT_TRUE(connection().execute(statements).ok()) << connection().error_text() << "\n" << statements;
  }
  // The first column of every row of `query`.
  std::vector<std::string> texts(const std::string& query) {
    std::vector<std::string> rows;
    auto statement = connection().prepare(query);
    EXPECT_TRUE(statement.ok()) << query;
    while (statement.ok() && statement->step().value_or(false)) rows.push_back(statement->column_text(0));
    return rows;
  }

  testing::TempDir data;
  const ActivityKey key{std::vector<std::uint8_t>(32, 0x42)};
  std::optional<EncryptedDatabase> database;
};

}  // namespace tavrelo::activity::tests
