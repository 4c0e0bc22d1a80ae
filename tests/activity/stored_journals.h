#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activity/memory_credential_store.h"
#include "activity/runtime/activity_services.h"
#include "activity/store/activity_database.h"
#include "activity/store/activity_key.h"

namespace tavrelo::activity::tests {

// The activity services over an in-memory credential store with a fresh key, beside a main
// database that storage initialisation already opened; disconnected again when it goes away.
class StoredActivityDb {
 public:
  StoredActivityDb() {
    connect_activity_services(credentials_);
    ActivityKeyStore(*credentials_, activity_folder(activity_data_dir()).value()).ensure(true);
  }
  ~StoredActivityDb() { connect_activity_services(nullptr); }
  StoredActivityDb(const StoredActivityDb&) = delete;
  StoredActivityDb& operator=(const StoredActivityDb&) = delete;

  void sql(const std::string& statements) {
    auto database = open_stored_activity_db();
    ASSERT_TRUE(database.ok()) << database.error_text();
    ASSERT_TRUE(database->connection().execute(statements).ok()) << database->connection().error_text();
  }
  // One written journal.
  void journal(const std::string& id, const std::string& date, const std::string& title,
               const std::string& text, const std::string& created_at) {
    sql("INSERT INTO journals (id, date, title, emoji, truth_score, dominant_state, journal_json, "
        "rendered_markdown, created_at, updated_at) VALUES ('" +
        id + "', '" + date + "', " + title + ", NULL, 90, 'deep_work', '{}', '" + text + "', '" + created_at +
        "', '" + created_at + "')");
  }

 private:
  std::shared_ptr<MemoryCredentialStore> credentials_ = std::make_shared<MemoryCredentialStore>();
};

}  // namespace tavrelo::activity::tests
