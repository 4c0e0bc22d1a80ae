#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "clipboard/history/history_events.h"
#include "support/recorded_events.h"
#include "support/recording_event_sink.h"
#include "support/shared_sql.h"
#include "support/started_storage.h"

namespace tavrelo::lan_transfer::testing {

// Started storage with the pages' events recorded, and short ways to put groups and snippets in.
class LibraryTest : public tavrelo::testing::StartedStorageTest {
 protected:
  LibraryTest() {
    services::set_event_sink(std::make_shared<tavrelo::testing::RecordingEventSink>(events_));
    clipboard::set_clipboard_event_sink(
        [this](std::string_view event, const Json& payload) { events_.record(event, payload); });
  }
  ~LibraryTest() override {
    services::set_event_sink(nullptr);
    clipboard::set_clipboard_event_sink(nullptr);
  }

  static void add_group(std::string_view uuid, std::int64_t clock, bool sync_enabled = false,
                        std::string_view description = "'d'") {
    tavrelo::testing::execute_shared_sql(
        "INSERT INTO groups (uuid, name, description, enabled, created_at, modified_at, is_pinned, "
        "sort_order, "
        "sync_enabled, logical_clock) VALUES ('" +
        std::string(uuid) + "', 'local " + std::string(uuid) + "', " + std::string(description) +
        ", 0, 'c', 'm', 1, 7, " + (sync_enabled ? "1" : "0") + ", " + std::to_string(clock) + ")");
  }

  static void add_snippet(std::string_view uuid, std::string_view keyword, std::string_view group,
                          std::int64_t clock, int is_deleted = 0) {
    tavrelo::testing::execute_shared_sql(
        "INSERT INTO snippets (uuid, name, keyword, snippet, group_id, created_at, modified_at, "
        "logical_clock, "
        "is_deleted, description) VALUES ('" +
        std::string(uuid) + "', 'n', '" + std::string(keyword) + "', 'text " + std::string(uuid) + "', " +
        (group.empty() ? std::string("NULL") : "'" + std::string(group) + "'") + ", 'c', 'm', " +
        std::to_string(clock) + ", " + std::to_string(is_deleted) + ", 'kept')");
  }

  // One column of one row, "" when there is none and "NULL" for NULL.
  static std::string cell(std::string_view table, std::string_view column, std::string_view uuid) {
    auto values = tavrelo::testing::first_column_texts(
        "SELECT " + std::string(column) + " FROM " + std::string(table) + " WHERE uuid = ?1", {uuid}, "NULL");
    return values.empty() ? "" : values.front();
  }

  tavrelo::testing::RecordedEvents events_;
};

}  // namespace tavrelo::lan_transfer::testing
