#include "clipboard/history/entry_reuse.h"

#include <gtest/gtest.h>

#include "clipboard/history/history_store.h"
#include "database/shared_connection.h"
#include "clipboard/support/history_fixture.h"

namespace tavrelo::clipboard::tests {
namespace {

class EntryReuse : public HistoryTest {};

TEST_F(EntryReuse, CountsTheUseAndRecordsTheReuseWithTheEntrysCharacters) {
  auto id = add_clipboard_entry(NewClipboardEntry{"h\xC3\xA9llo", "Text", "notepad.exe"});
  ASSERT_TRUE(id.ok()) << id.error_text();
  ASSERT_TRUE(paste_clipboard_entry(*id).ok());
  advance(std::chrono::seconds(1));  // the same event at the same instant is counted once
  ASSERT_TRUE(paste_clipboard_entry(*id).ok());

  EXPECT_EQ(count("SELECT use_count FROM clipboard_history WHERE id = " + std::to_string(*id)), 2);
  const auto reused = rows(
      "SELECT surface, outcome, character_count FROM analytics_events WHERE action = 'clipboard_reused'", 3);
  ASSERT_EQ(reused.size(), 2u);
  EXPECT_EQ(reused[0], (std::vector<std::string>{"background", "success", "5"}));
}

TEST_F(EntryReuse, UnknownIdFailsAndChangesNoCounter) {
  auto id = add_clipboard_entry(NewClipboardEntry{"kept", "Text", "notepad.exe"});
  ASSERT_TRUE(id.ok());
  const auto result = paste_clipboard_entry(*id + 100);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error_text(), "Query returned no rows");
  EXPECT_EQ(count("SELECT SUM(use_count) FROM clipboard_history"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events WHERE action = 'clipboard_reused'"), 0);
}

TEST_F(EntryReuse, WithoutTheDatabaseItSaysSo) {
  database::shared_connection().clear();
  const auto result = paste_clipboard_entry(1);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error_text(), "Database not initialized");
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
