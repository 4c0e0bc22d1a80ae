#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clipboard/history/history_entry.h"
#include "support/commands_on_storage.h"
#include "support/recorded_events.h"
#include "utils/json.h"

namespace tavrelo::clipboard::tests {

using tavrelo::testing::RecordedEvents;

// One history row as a test writes it.
struct Row {
  std::string content = "text";
  std::string content_type = "Text";
  std::optional<std::string> source_app = "notepad.exe";
  std::string created_at;  // empty: the manual clock's current time
  bool is_favorite = false;
  std::int64_t pinned_order = 0;
  std::int64_t use_count = 0;
  std::optional<std::string> image_data;
  std::vector<std::string> tags;
};

// A started database in a temporary data folder, the test protector, a manual clock (moved on a
// second per stored row, so that rows have distinct times), recorded events and the history and
// preference commands behind a router. The process-wide history caches are emptied around each test.
class HistoryPageTest : public tavrelo::testing::CommandsOnStorageTest {
 protected:
  HistoryPageTest();
  ~HistoryPageTest() override;

  void SetUp() override;

  std::int64_t add(Row row);
  // The current time minus `ago`, as stored timestamps are written.
  std::string time_ago(std::chrono::seconds ago) const;

  void exec(std::string_view sql);
  std::int64_t count(std::string_view sql);
  std::vector<std::string> column(std::string_view sql);
  // Ids of a page, in order.
  static std::vector<std::int64_t> ids(const std::vector<ClipboardEntry>& entries);
  static std::vector<std::int64_t> ids(const Json& entries);

  std::shared_ptr<RecordedEvents> events_ = std::make_shared<RecordedEvents>();
};

}  // namespace tavrelo::clipboard::tests
