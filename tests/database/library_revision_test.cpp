#include "database/library_revision.h"

#include <gtest/gtest.h>

#include <string>

#include "database/shared_connection.h"
#include "storage_fixture.h"

namespace tavrelo::database::tests {
namespace {

constexpr std::string_view kSeed =
    "INSERT INTO groups (uuid, name, created_at, modified_at) VALUES ('g1', 'Work', 't0', 't0');"
    "INSERT INTO snippets (uuid, name, keyword, snippet, group_id, created_at, modified_at) "
    "VALUES ('s1', 'Sig', 'sig', 'Best regards', 'g1', 't0', 't0');";

class LibraryRevisionTest : public StorageTest {
 protected:
  void SetUp() override {
    start();
    exec(kSeed);
    other_.emplace(open_direct());
    ASSERT_FALSE(look()) << "the first look records where things stand";
  }

  bool look() {
    auto changed = shared_connection().with_connection(
        [&](Connection& connection) { return probe_.changed(connection); });
    EXPECT_TRUE(changed.ok()) << changed.error_text();
    return changed.value_or(false);
  }

  LibraryChangeProbe probe_;
  std::optional<Connection> other_;  // another process's connection to the same file
};

TEST_F(LibraryRevisionTest, WritesOfAnotherConnectionToTheLibraryAreSeenOnceAndOthersAreNot) {
  struct Case {
    std::string_view what, sql;
    bool library_change;
  };
  const Case cases[] = {
      {"a snippet added",
       "INSERT INTO snippets (uuid, name, keyword, snippet, created_at, modified_at) "
       "VALUES ('s2', 'Addr', 'addr', 'Main St', 't1', 't1')",
       true},
      {"a snippet edited", "UPDATE snippets SET snippet = 'Cheers', modified_at = 't2' WHERE uuid = 's1'",
       true},
      {"a snippet switched off", "UPDATE snippets SET enabled = 0, modified_at = 't3' WHERE uuid = 's1'",
       true},
      {"a group detached without a new stamp", "UPDATE snippets SET group_id = NULL WHERE group_id = 'g1'",
       true},
      {"a group renamed", "UPDATE groups SET name = 'Home' WHERE uuid = 'g1'", true},
      {"a group added",
       "INSERT INTO groups (uuid, name, created_at, modified_at) VALUES ('g2', 'X', 't', 't')", true},
      {"a snippet deleted", "DELETE FROM snippets WHERE uuid = 's2'", true},
      {"a group deleted", "DELETE FROM groups WHERE uuid = 'g2'", true},
      {"a use stamped", "UPDATE snippets SET last_used_at = 't9' WHERE uuid = 's1'", false},
      {"a vector stored", "UPDATE snippets SET embedding = x'0102' WHERE uuid = 's1'", false},
      {"a preference written", "INSERT OR REPLACE INTO preferences (key, value) VALUES ('theme', 'dark')",
       false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(other_->execute(c.sql).ok()) << c.what << ": " << other_->error_text();
    EXPECT_EQ(look(), c.library_change) << c.what;
    EXPECT_FALSE(look()) << c.what << ": seen once only";
  }
}

TEST_F(LibraryRevisionTest, SeveralCommitsBetweenTwoLooksAreOneChange) {
  ASSERT_TRUE(
      other_->execute("UPDATE snippets SET keyword = 'sg', modified_at = 't1' WHERE uuid = 's1'").ok());
  ASSERT_TRUE(
      other_->execute("UPDATE snippets SET keyword = 'sig2', modified_at = 't2' WHERE uuid = 's1'").ok());
  EXPECT_TRUE(look());
  EXPECT_FALSE(look());
}

// The program's own saves are announced by the program; a later unrelated commit of another
// connection (the usage writer's) does not make them look like another process's change.
TEST_F(LibraryRevisionTest, TheOwnConnectionsLibraryWritesAreNotAnotherProcesssChange) {
  exec("UPDATE snippets SET snippet = 'Own edit', modified_at = 't5' WHERE uuid = 's1'");
  EXPECT_FALSE(look());
  ASSERT_TRUE(
      other_->execute("INSERT OR REPLACE INTO preferences (key, value) VALUES ('theme', 'light')").ok());
  EXPECT_FALSE(look());
}

TEST_F(LibraryRevisionTest, AStartOverAnExistingDatabaseKeepsTheCounter) {
  ASSERT_TRUE(other_->execute("UPDATE groups SET name = 'Home' WHERE uuid = 'g1'").ok());
  const auto before = count("SELECT revision FROM library_revision");
  EXPECT_GT(before, 0);
  other_.reset();
  forget_process_state();
  start();
  EXPECT_EQ(count("SELECT revision FROM library_revision"), before);
}

}  // namespace
}  // namespace tavrelo::database::tests
