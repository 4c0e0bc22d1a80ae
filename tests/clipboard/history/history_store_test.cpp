#include "clipboard/history/history_store.h"

#include <gtest/gtest.h>

#include "clipboard/history/content_hash.h"
#include "clipboard/history/entry_tags.h"
#include "clipboard/support/history_fixture.h"
#include "clipboard/history/ocr_queue.h"
#include "clipboard/history/retention.h"
#include "database/blur_list.h"
#include "database/secret_preferences.h"
#include "database/shared_connection.h"

namespace tavrelo::clipboard {
namespace {

using tests::HistoryTest;
using namespace std::chrono_literals;

NewClipboardEntry text_entry(std::string content, std::optional<std::string> app = "notepad.exe") {
  return {std::move(content), "Text", std::move(app), std::nullopt, std::nullopt, std::nullopt};
}

TEST(ContentHashTest, KnownValueAndCanonicalForms) {
  EXPECT_EQ(clipboard_content_hash("hello", "Text"), "e037876b880b8ed9");
  // Carriage returns go, then the ends are trimmed, for every type but "Image".
  for (const char* same : {"hello\r\n", "  hello ", "hello\n", "he\rllo", "\u3000hello\u00A0"})
    EXPECT_EQ(clipboard_content_hash(same, "Code"), "e037876b880b8ed9") << same;
  EXPECT_NE(clipboard_content_hash("Hello", "Text"), "e037876b880b8ed9");
  // Images are hashed by their data; without data by the content, untrimmed.
  EXPECT_EQ(clipboard_content_hash("[Image copied]", "Image", std::string("hello")), "e037876b880b8ed9");
  EXPECT_NE(clipboard_content_hash(" hello", "Image"), "e037876b880b8ed9");
  EXPECT_EQ(clipboard_content_hash("hello", "Image"), "e037876b880b8ed9");
}

TEST_F(HistoryTest, SameContentBumpsTheFirstEntry) {
  auto first = add_clipboard_entry(text_entry("hello world", "notepad.exe"));
  ASSERT_TRUE(first.ok()) << first.error_text();
  advance(90s);
  auto second = add_clipboard_entry(text_entry("hello world\r\n", "code.exe"));
  ASSERT_TRUE(second.ok()) << second.error_text();

  EXPECT_EQ(*first, *second);
  const auto stored =
      rows("SELECT content, source_app, use_count, created_at, content_hash FROM clipboard_history", 5);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0][0], "hello world");
  EXPECT_EQ(stored[0][1], "notepad.exe");
  EXPECT_EQ(stored[0][2], "1");
  EXPECT_EQ(stored[0][3], "2026-01-01T00:01:30+00:00");
  EXPECT_EQ(stored[0][4], clipboard_content_hash("hello world", "Text"));
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 2u);
  EXPECT_EQ(events_->payloads_of(kCacheInvalidatedEvent).at(0), (Json{{"surface", "clipboard"}}));
  EXPECT_GE(caches_->first_page_drops.load(), 2);
  // Every store, bump included, is counted.
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events WHERE feature = 'clipboard' AND action = "
                  "'clipboard_captured'"),
            2);
}

TEST_F(HistoryTest, StoresEveryColumnOfANewEntry) {
  NewClipboardEntry entry{"<b>x</b> text", "RichText", "word.exe",
                          std::nullopt,    "<b>x</b>", "C:\\Apps\\word.exe"};
  ASSERT_TRUE(add_clipboard_entry(entry).ok());
  const auto stored = rows(
      "SELECT content_type, source_app, html_content, source_app_path, image_data, use_count FROM "
      "clipboard_history",
      6);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], (std::vector<std::string>{"RichText", "word.exe", "<b>x</b>", "C:\\Apps\\word.exe",
                                                 "NULL", "0"}));
}

TEST_F(HistoryTest, NewImageIsQueuedForTextRecognition) {
  while (ocr_queue().try_receive()) {
  }
  auto id = add_clipboard_entry(
      {"[Image copied]", "Image", "paint.exe", "iVBORw0KGgo=", std::nullopt, std::nullopt});
  ASSERT_TRUE(id.ok());
  const auto queued = ocr_queue().try_receive();
  ASSERT_TRUE(queued);
  EXPECT_EQ(queued->entry_id, *id);
  EXPECT_EQ(queued->image_data, "iVBORw0KGgo=");
  // A bump does not queue it again.
  ASSERT_TRUE(add_clipboard_entry(
                  {"[Image copied]", "Image", "paint.exe", "iVBORw0KGgo=", std::nullopt, std::nullopt})
                  .ok());
  EXPECT_FALSE(ocr_queue().try_receive());
}

TEST(RetentionModifierTest, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"30 days", "-30 days"},
      {"1 day", "-1 days"},
      {"2 Months", "-2 months"},
      {"1 YEAR", "-1 years"},
      {"3 years extra", "-3 years"},
      {"2 weeks", "-7 days"},
      {"0 days", "-7 days"},
      {"-5 days", "-7 days"},
      {"days", "-7 days"},
      {"", "-7 days"},
      {"30", "-7 days"},
      {"3.5 days", "-7 days"},
  };
  for (const auto& [text, modifier] : cases) EXPECT_EQ(retention_modifier(text), modifier) << text;
}

TEST_F(HistoryTest, RetentionDeletesOldEntriesWithTheirTagsAtTheNextStore) {
  set_preference(kRetentionPreference, "30 days");
  auto old_id = add_clipboard_entry(text_entry("old"));
  ASSERT_TRUE(old_id.ok());
  ASSERT_TRUE(insert_clipboard_tag(*old_id, "work").ok());
  exec("UPDATE clipboard_history SET is_favorite = 1, pinned_order = 1");
  advance(std::chrono::hours(24 * 29));
  ASSERT_TRUE(add_clipboard_entry(text_entry("middle")).ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history"), 2);

  advance(std::chrono::hours(24 * 2));
  ASSERT_TRUE(add_clipboard_entry(text_entry("new")).ok());
  EXPECT_EQ(rows("SELECT content FROM clipboard_history ORDER BY id", 1),
            (std::vector<std::vector<std::string>>{{"middle"}, {"new"}}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_entry_tags"), 0);
}

TEST_F(HistoryTest, RetentionComparesTimesWrittenInOtherForms) {
  // A row written by another writer with another offset and a fraction is compared by instant:
  // it lies 6 days 23:59:29.5 before the clock's start.
  exec(
      "INSERT INTO clipboard_history (content, created_at, content_hash) VALUES ('peer', "
      "'2025-12-25T07:00:30.5+07:00', 'x')");
  ASSERT_TRUE(add_clipboard_entry(text_entry("now")).ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history WHERE content = 'peer'"), 1);
  advance(1min);
  ASSERT_TRUE(add_clipboard_entry(text_entry("later")).ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history WHERE content = 'peer'"), 0);
}

TEST_F(HistoryTest, SensitiveTextIsNeverWrittenInTheClear) {
  const std::string secret = "password: Sup3rS3cretValue";
  auto id = add_clipboard_entry(text_entry(secret));
  ASSERT_TRUE(id.ok()) << id.error_text();

  const auto stored = rows("SELECT content, content_hash FROM clipboard_history", 2);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(stored[0][0].starts_with("dpapi:"));
  EXPECT_EQ(database::secret_protector()->unprotect(stored[0][0]), secret);
  // The hash is of the plain text, so the same secret bumps the protected row.
  EXPECT_EQ(stored[0][1], clipboard_content_hash(secret, "Text"));
  EXPECT_EQ(*add_clipboard_entry(text_entry(secret)), *id);
  // Neither the database file nor its log ever held the plain value.
  EXPECT_EQ(database_bytes().find("Sup3rS3cretValue"), std::string::npos);

  EXPECT_EQ(rows("SELECT tag FROM clipboard_entry_tags", 1),
            (std::vector<std::vector<std::string>>{{"sensitive"}}));
  const auto blurred = database::blurred_items();
  EXPECT_NE(
      std::find(blurred.begin(), blurred.end(), database::BlurredItem{"clipboard", std::to_string(*id)}),
      blurred.end());
}

TEST_F(HistoryTest, SensitiveRichTextDropsItsHtml) {
  ASSERT_TRUE(add_clipboard_entry({"password: hunter22", "RichText", "word.exe", std::nullopt,
                                   "<p>password: hunter22</p>", std::nullopt})
                  .ok());
  EXPECT_EQ(rows("SELECT html_content FROM clipboard_history", 1),
            (std::vector<std::vector<std::string>>{{"NULL"}}));
}

TEST_F(HistoryTest, FailedProtectionDropsTheValue) {
  database::set_secret_protector(nullptr);
  auto id = add_clipboard_entry(text_entry("password: hunter22"));
  ASSERT_FALSE(id.ok());
  EXPECT_EQ(id.error_text(), kSensitiveNotProtected);
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history"), 0);
  EXPECT_EQ(database_bytes().find("hunter22"), std::string::npos);
}

TEST_F(HistoryTest, WithoutDatabaseTheStoreFails) {
  database::shared_connection().clear();
  auto id = add_clipboard_entry(text_entry("hello"));
  ASSERT_FALSE(id.ok());
  EXPECT_EQ(id.error_text(), "Database not initialized");
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 0u);
}

}  // namespace
}  // namespace tavrelo::clipboard
