#include "clipboard/history/history_query.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "database/shared_connection.h"
#include "history_page_fixture.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard::tests {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Parameter = std::variant<std::string, std::int64_t>;

std::vector<ClipboardEntry> page(HistoryPageQuery query) {
  auto entries = list_clipboard_history(query);
  EXPECT_TRUE(entries.ok()) << entries.error_text();
  return entries.ok() ? *entries : std::vector<ClipboardEntry>{};
}

HistoryPageQuery with_filter(ClipboardFilter filter) {
  HistoryPageQuery query;
  query.filter = std::move(filter);
  return query;
}

// The fragments of the statement, which must appear in this order.
void expect_in_order(const std::string& sql, const std::vector<std::string>& fragments) {
  std::size_t from = 0;
  for (const auto& fragment : fragments) {
    const auto at = sql.find(fragment, from);
    ASSERT_NE(at, std::string::npos) << fragment << " after position " << from << " in " << sql;
    from = at + fragment.size();
  }
}

TEST(HistoryStatement, WithoutFilterOrSearchHasNoConditionAndBindsLimitAndOffsetFirst) {
  const auto built = build_history_statement({std::nullopt, 20, 5, std::nullopt, false, true});
  EXPECT_THAT(built.sql, HasSubstr("WHERE 1=1 ORDER BY ch.is_favorite DESC, ch.pinned_order ASC, "
                                   "ch.created_at DESC, ch.id DESC LIMIT ?1 OFFSET ?2"));
  EXPECT_THAT(built.sql, HasSubstr("ch.created_at, NULL, ch.is_favorite"));
  EXPECT_EQ(built.parameters, (std::vector<Parameter>{std::int64_t{20}, std::int64_t{5}}));
}

TEST(HistoryStatement, ConditionsFollowTheFixedOrderWhateverTheFilter) {
  ClipboardFilter filter;
  filter.tag = "work";
  filter.min_use_count = 2;
  filter.time_range = "7d";
  filter.content_type = "Code";
  const auto built = build_history_statement({filter, 50, 0, "needle", true, true});
  expect_in_order(built.sql, {"ch.image_data", "ch.content LIKE ?1", "ch.content_type = ?2", "ch.created_at",
                              "?3", "ch.use_count >= ?4", "tag = ?5", "LIMIT ?6 OFFSET ?7"});
  ASSERT_EQ(built.parameters.size(), 7u);
  EXPECT_EQ(built.parameters[0], Parameter{"%needle%"});
  EXPECT_EQ(built.parameters[3], Parameter{std::int64_t{2}});
  EXPECT_EQ(built.parameters[4], Parameter{"work"});
}

class HistoryQueryTest : public HistoryPageTest {};

TEST_F(HistoryQueryTest, FiltersSelectTheRowsTheyName) {
  const auto note = add({.content = "note", .source_app = "notepad.exe", .use_count = 0, .tags = {"work"}});
  const auto code =
      add({.content = "int x;", .content_type = "Code", .source_app = "code.exe", .use_count = 3});
  const auto link = add({.content = "https://a.example",
                         .content_type = "Link",
                         .source_app = std::nullopt,
                         .use_count = 1,
                         .tags = {"work", "web"}});
  const std::vector<std::int64_t> everything{link, code, note};

  struct Case {
    const char* name;
    ClipboardFilter filter;
    std::vector<std::int64_t> expected;
  };
  const Case cases[] = {
      {"content type", {.content_type = "Code"}, {code}},
      {"empty content type is ignored", {.content_type = ""}, everything},
      {"source app", {.source_app = "notepad.exe"}, {note}},
      {"empty source app is ignored", {.source_app = ""}, everything},
      {"tag", {.tag = "work"}, {link, note}},
      {"empty tag is ignored", {.tag = ""}, everything},
      {"unknown tag", {.tag = "nothing"}, {}},
      {"use count", {.min_use_count = 1}, {link, code}},
      {"use count zero keeps all", {.min_use_count = 0}, everything},
      {"negative use count keeps all", {.min_use_count = -4}, everything},
      {"conditions combine", {.tag = "work", .min_use_count = 1}, {link}},
  };
  for (const auto& test : cases) EXPECT_EQ(ids(page(with_filter(test.filter))), test.expected) << test.name;
}

TEST_F(HistoryQueryTest, TimeRangesCompareInstantsWhateverForm) {
  clock_->set_wall_time(parse_rfc3339("2026-01-05T12:00:00Z").value());
  const auto within_hour = add({.created_at = time_ago(std::chrono::hours(1))});
  // 26 hours old but on the bound's calendar day: a text comparison against SQLite's
  // "YYYY-MM-DD HH:MM:SS" bound keeps it, since "T" sorts after the blank.
  const auto same_day_early = add({.created_at = "2026-01-04T10:00:00+00:00"});
  // 25 hours old, written with another offset: its text sorts after any bound of January 4th.
  const auto far_offset = add({.created_at = "2026-01-05T01:00:00+14:00"});
  const auto zulu = add({.created_at = "2026-01-04T13:00:00Z"});  // 23 hours old
  const auto six_days = add({.created_at = time_ago(std::chrono::hours(6 * 24))});
  const auto twenty_days = add({.created_at = time_ago(std::chrono::hours(20 * 24))});
  const auto old = add({.created_at = time_ago(std::chrono::hours(40 * 24))});
  const std::vector<std::int64_t> everything{within_hour, same_day_early, far_offset, zulu,
                                             six_days,    twenty_days,    old};

  struct Case {
    const char* range;
    std::vector<std::int64_t> expected;
  };
  const Case cases[] = {
      {"24h", {within_hour, zulu}},
      {"7d", {within_hour, same_day_early, far_offset, zulu, six_days}},
      {"30d", {within_hour, same_day_early, far_offset, zulu, six_days, twenty_days}},
      {"all", everything},
      {"", everything},
      {"1y", everything},
  };
  for (const auto& test : cases) {
    auto found = ids(page(with_filter({.time_range = test.range})));
    std::sort(found.begin(), found.end());
    auto expected = test.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << test.range;
  }
}

TEST_F(HistoryQueryTest, FavouritesComeFirstByPinThenTheChosenOrder) {
  const auto old_rare = add({.use_count = 1});
  const auto pinned_second = add({.is_favorite = true, .pinned_order = 2});
  const auto middle_frequent = add({.use_count = 9});
  const auto pinned_first = add({.is_favorite = true, .pinned_order = 1});
  const auto new_unused = add({});

  EXPECT_THAT(ids(page({})), ElementsAre(pinned_first, pinned_second, new_unused, middle_frequent, old_rare));
  EXPECT_THAT(ids(page(with_filter({.sort_by = "date_asc"}))),
              ElementsAre(pinned_first, pinned_second, old_rare, middle_frequent, new_unused));
  EXPECT_THAT(ids(page(with_filter({.sort_by = "usage_desc"}))),
              ElementsAre(pinned_first, pinned_second, middle_frequent, old_rare, new_unused));
  EXPECT_THAT(ids(page(with_filter({.sort_by = "something"}))),
              ElementsAre(pinned_first, pinned_second, new_unused, middle_frequent, old_rare));
}

TEST_F(HistoryQueryTest, SearchIsAnUnescapedLikeOverTheStoredText) {
  const auto cat = add({.content = "The Cat sat"});
  const auto cut = add({.content = "a cut here"});
  add({.content = "dog"});
  const auto secret = add({.content = "dpapi:tac~"});  // "cat", protected

  auto searching = [&](std::string text) {
    HistoryPageQuery query;
    query.search = std::move(text);
    return ids(page(query));
  };
  EXPECT_THAT(searching("cat"), ElementsAre(cat));       // ASCII case folded
  EXPECT_THAT(searching("c_t"), ElementsAre(cut, cat));  // "_" is any one character
  EXPECT_THAT(searching("tac"), ElementsAre(secret));    // the stored form, not the clear text
  EXPECT_EQ(searching("").size(), 4u);
}

TEST_F(HistoryQueryTest, EntriesCarryTheirTagsOrNull) {
  const auto untagged = add({});
  const auto tagged = add({.tags = {"alpha", "beta"}});
  const auto entries = page({});
  ASSERT_EQ(ids(entries), (std::vector<std::int64_t>{tagged, untagged}));
  EXPECT_THAT(*entries[0].tags, ::testing::UnorderedElementsAre("alpha", "beta"));
  EXPECT_FALSE(entries[1].tags.has_value());
  EXPECT_TRUE(json::write_value(entries[1]).at("tags").is_null());
}

TEST_F(HistoryQueryTest, ProtectedValuesOpenOnlyWhenAskedFor) {
  add({.content = "dpapi:terces~"});
  add({.content = "dpapi:garbage"});
  HistoryPageQuery query;
  EXPECT_EQ(page(query)[1].content, "secret");
  EXPECT_EQ(page(query)[0].content, kDecryptionFailed);
  query.decrypt = false;
  EXPECT_EQ(page(query)[1].content, "dpapi:terces~");
}

TEST_F(HistoryQueryTest, ImagesOnlyOnRequestAndTheRecordKeepsItsKeyOrder) {
  add({.content = "[Image copied]", .content_type = "Image", .image_data = "iVBORw0KGgo="});
  HistoryPageQuery query;
  EXPECT_FALSE(page(query)[0].image_data.has_value());
  query.include_images = true;
  const auto entry = page(query)[0];
  EXPECT_EQ(entry.image_data, "iVBORw0KGgo=");

  const Json written = json::write_value(entry);
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_THAT(keys, ElementsAre("id", "content", "content_type", "source_app", "created_at", "image_data",
                                "is_favorite", "html_content", "source_app_path", "tags", "pinned_order",
                                "use_count", "content_hash"));
}

TEST_F(HistoryQueryTest, PagesAndTheirEnd) {
  for (int i = 0; i < 5; ++i) add({});
  EXPECT_EQ(page({std::nullopt, 2, 1, std::nullopt, false, true}).size(), 2u);
  EXPECT_EQ(page({std::nullopt, -1, 0, std::nullopt, false, true}).size(), 5u);  // no limit
  EXPECT_TRUE(page({std::nullopt, 10, 5, std::nullopt, false, true}).empty());
}

TEST_F(HistoryQueryTest, NullRequiredColumnFailsTheWholePage) {
  add({});
  exec("UPDATE clipboard_history SET content_type = NULL");
  auto failed = list_clipboard_history({});
  ASSERT_FALSE(failed.ok());
  EXPECT_THAT(failed.error_text(), HasSubstr("content_type"));
}

TEST_F(HistoryQueryTest, WithoutADatabaseEveryCallFails) {
  database::shared_connection().clear();
  auto failed = list_clipboard_history({});
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error_text(), "Database not initialized");
}

}  // namespace

}  // namespace tavrelo::clipboard::tests
