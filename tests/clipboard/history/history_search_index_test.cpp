#include "clipboard/history/history_search_index.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

#include "clipboard/history/history_changes.h"
#include "clipboard/history/history_query.h"
#include "clipboard/history/retention.h"
#include "database/clipboard_search_index.h"
#include "database/shared_connection.h"
#include "history_page_fixture.h"
#include "support/shared_sql.h"

namespace tavrelo::clipboard::tests {

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;
using ::testing::UnorderedElementsAreArray;

constexpr std::int64_t kIndexedCandidates = SearchLimits{}.few_candidates;

TEST(TrigramQuery, RequiresEveryTrigramOfTheRunsBetweenWildcards) {
  struct Case {
    std::string search;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"abc", R"("abc")"},
      {"abcd", R"("abc" "bcd")"},
      {"ab", std::nullopt},
      {"a%bc_d", std::nullopt},  // no run of three characters
      {"ab%cde_fgh", R"("cde" "fgh")"},
      {"%%%", std::nullopt},
      {"Straße", R"("Str" "tra" "raß" "aße")"},  // characters, not bytes
      {"漢字", std::nullopt},
      {"漢字テ", R"("漢字テ")"},
      {"😀🎉!", R"("😀🎉!")"},
      {R"(say "hi")", R"("say" "ay " "y """ " ""h" """hi" "hi""")"},  // quotes doubled
      {"a\\b", R"("a\b")"},
      {"aaaaaa", R"("aaa")"},                      // each trigram once
      {std::string("abc\0def", 7), std::nullopt},  // LIKE would stop at the NUL
      {"ab\xff"
       "cd",
       std::nullopt},  // not UTF-8
      {"abcdefghijklmnopqrstuvwxyz",
       R"("abc" "bcd" "cde" "def" "efg" "fgh" "ghi" "hij" "ijk" "jkl" "klm" "lmn")"},  // at most twelve
  };
  for (const auto& test : cases) EXPECT_EQ(trigram_query(test.search), test.expected) << test.search;
}

class SearchIndexTest : public HistoryPageTest {
 protected:
  // Rows whose indexed text holds every trigram of `fragment`, as the index answers (case folded).
  std::vector<std::int64_t> indexed(std::string_view fragment) {
    std::vector<std::int64_t> rows;
    for (const auto& id :
         tavrelo::testing::first_column_texts("SELECT rowid FROM clipboard_history_search WHERE "
                                              "clipboard_history_search MATCH ?1 ORDER BY rowid",
                                              {*trigram_query(fragment)}))
      rows.push_back(std::stoll(id));
    return rows;
  }

  // FTS5's own check that the index holds exactly the tokens of every history row.
  void expect_index_in_step() {
    exec(
        "INSERT INTO clipboard_history_search(clipboard_history_search, rank) VALUES ('integrity-check', 1)");
  }

  // How many rows the index names for `search`, counted up to `cap` + 1; none when it cannot be read.
  std::optional<std::int64_t> candidates(const std::string& search, std::int64_t cap) {
    return database::shared_connection()
        .with_connection([&](database::Connection& connection) -> Result<std::optional<std::int64_t>> {
          return count_candidates(connection, *trigram_query(search), cap);
        })
        .value();
  }

  // Ids the page statement returns without the index: the plain LIKE scan.
  std::vector<std::int64_t> scanned(const HistoryPageQuery& query) {
    const HistoryStatement built = build_history_statement(query);
    auto rows = database::shared_connection().with_connection(
        [&](database::Connection& connection) -> Result<std::vector<std::int64_t>> {
          TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(built.sql));
          int index = 0;
          for (const auto& parameter : built.parameters) {
            ++index;
            TAVRELO_TRY(std::holds_alternative<std::string>(parameter)
                            ? statement.bind_text(index, std::get<std::string>(parameter))
                            : statement.bind_int64(index, std::get<std::int64_t>(parameter)));
          }
          std::vector<std::int64_t> ids;
          for (;;) {
            TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
            if (!has_row) return ids;
            ids.push_back(statement.column_int64(0));
          }
        });
    EXPECT_TRUE(rows.ok()) << rows.error_text();
    return rows.ok() ? *rows : std::vector<std::int64_t>{};
  }

  std::vector<std::int64_t> listed(const HistoryPageQuery& query, const SearchLimits& limits = {}) {
    auto entries = list_clipboard_history(query, limits);
    EXPECT_TRUE(entries.ok()) << entries.error_text();
    return entries.ok() ? ids(*entries) : std::vector<std::int64_t>{};
  }
};

// Fragments whose case, script and punctuation put LIKE's ASCII-only folding and its wildcards to
// the test: the index folds more than LIKE does and ignores where trigrams stand.
const std::vector<std::string> kFragments{
    "Straße",   "STRASSE",    "strasse",    "ÄÖÜ",    "äöü",           "İstanbul",   "istanbul",
    "ISTANBUL", "😀🎉",         "漢字テスト", "日本語", "100%",          "50% off",    "a_b",
    "a\\b",     "C:\\tmp\\x", "snake_case", "Hello",  "hELLo",         "world",      "naïve",
    "NAÏVE",    "Σίσυφος",    "ΣΊΣΥΦΟΣ",    "ﬁle",    "file",          "\"quoted\"", "tab\there",
    "x",        "ab",         "abc",        "ǅungla", "Kelvin \u212A", "kelvin k",   "ab%cd"};
const std::vector<std::string> kSeparators{" ", "", "-", "_", "%", "\n"};
const std::vector<std::string> kContentTypes{"Text", "Code", "Link"};

TEST_F(SearchIndexTest, SearchesFindExactlyWhatTheLikeScanFinds) {
  std::mt19937 random(20261214);
  auto pick = [&](const auto& list) { return list[random() % list.size()]; };
  exec("BEGIN");
  for (int i = 0; i < 3000; ++i) {
    std::string content = pick(kFragments);
    for (int more = static_cast<int>(random() % 4); more > 0; --more)
      content += pick(kSeparators) + pick(kFragments);
    Row row{.content = content,
            .content_type = pick(kContentTypes),
            .source_app = i % 3 == 0 ? "code.exe" : "notepad.exe",
            .is_favorite = i % 97 == 0,
            .pinned_order = i % 193 == 0 ? 1 + i % 5 : 0,
            .use_count = static_cast<std::int64_t>(random() % 5)};
    if (i % 11 == 0) row.tags = {"work"};
    if (i % 7 == 0) row.created_at = "2026-01-01T00:00:00Z";  // ties broken by id
    add(row);
  }
  // Texts too long for the index, which every narrowed search reads as they are.
  for (int i = 0; i < 3; ++i) {
    std::string content;
    while (content.size() <= static_cast<std::size_t>(database::kMaxIndexedCharacters))
      content += pick(kFragments) + pick(kSeparators);
    add({.content = content, .is_favorite = i == 0});
  }
  exec("COMMIT");

  const std::vector<std::string> searches{"a",
                                          "%",
                                          "_",
                                          "ß",
                                          "😀",
                                          "ab",
                                          "ÄÖ",
                                          "漢字",
                                          "\\b",
                                          "abc",
                                          "Straße",
                                          "strasse",
                                          "STRASSE",
                                          "äöü",
                                          "ÄÖÜ",
                                          "istanbul",
                                          "İstanbul",
                                          "😀🎉",
                                          "漢字テ",
                                          "100%",
                                          "0% o",
                                          "a_b",
                                          "a\\b",
                                          "\\tmp\\",
                                          "snake_case",
                                          "hello",
                                          "HELLO wor",
                                          "naïve",
                                          "NAÏVE",
                                          "\"quoted\"",
                                          "s%e",
                                          "str%sse",
                                          "h_llo",
                                          "%%%",
                                          "___",
                                          "abc%xyz",
                                          "tab\there",
                                          "Σίσυφος",
                                          "σίσυφος",
                                          "ﬁle",
                                          "FILE",
                                          "kelvin k",
                                          "Kelvin K",
                                          "ǆungla",
                                          "b%c",
                                          "o w",
                                          "Hello world Hello world Hello",
                                          std::string("abc\0zz", 6),
                                          "ab\xff"
                                          "cd"};
  std::vector<std::optional<ClipboardFilter>> filters{
      std::nullopt,
      ClipboardFilter{.content_type = "Code"},
      ClipboardFilter{.tag = "work"},
      ClipboardFilter{.min_use_count = 3},
      ClipboardFilter{.sort_by = "date_asc"},
      ClipboardFilter{.source_app = "code.exe", .sort_by = "usage_desc"}};

  // Each way a search can be read: the candidates at once, the scan that ends within its
  // budget, the candidates once the scan runs out, and the scan to the end.
  const std::vector<std::pair<const char*, SearchLimits>> ways{
      {"few candidates", {}},
      {"scan within budget", {.few_candidates = 0, .scan_instructions = INT64_MAX}},
      {"candidates after the scan",
       {.few_candidates = 0, .scan_instructions = 1, .many_candidates = INT64_MAX}},
      {"scan after the scan", {.few_candidates = 0, .scan_instructions = 1, .many_candidates = 0}}};
  const std::pair<std::int64_t, std::int64_t> pages[]{{-1, 0}, {20, 10}, {30, 150}};

  int narrowed = 0;
  std::size_t matched = 0;
  for (const auto& search : searches) {
    const bool indexed = trigram_query(search).has_value();
    // Every valid search of three characters or more in a row must go through the index here.
    if (indexed) {
      narrowed += 1;
      EXPECT_THAT(candidates(search, kIndexedCandidates), Optional(::testing::Le(kIndexedCandidates)))
          << search;
    }
    for (const auto& filter : filters) {
      for (const auto& [limit, offset] : pages) {
        const HistoryPageQuery query{filter, limit, offset, search, false, true};
        const auto expected = scanned(query);
        matched += expected.size();
        for (const auto& [way, limits] : ways)
          EXPECT_EQ(listed(query, limits), expected)
              << "search '" << search << "' sorted by " << (filter ? filter->sort_by.value_or("-") : "-")
              << ", page " << limit << "+" << offset << ", " << way;
      }
    }
  }
  EXPECT_GE(narrowed, 30);
  EXPECT_GT(matched, 10'000u);  // the searches do find rows, so agreeing is not trivial
}

TEST_F(SearchIndexTest, TriggersKeepTheIndexInStepWithEveryChange) {
  const auto kept = add({.content = "kept: alpha"});
  const auto edited = add({.content = "before: bravo"});
  const auto removed = add({.content = "removed: charlie"});
  const auto old = add({.content = "old: delta", .created_at = time_ago(std::chrono::hours(24 * 30))});
  EXPECT_THAT(indexed("alpha"), ElementsAre(kept));
  EXPECT_THAT(indexed("delta"), ElementsAre(old));

  ASSERT_TRUE(update_clipboard_entry(edited, "after: echo", std::nullopt).ok());
  EXPECT_THAT(indexed("bravo"), IsEmpty());
  EXPECT_THAT(indexed("echo"), ElementsAre(edited));
  exec("UPDATE clipboard_history SET use_count = use_count + 1, is_favorite = 1");  // text unchanged
  expect_index_in_step();

  ASSERT_TRUE(delete_clipboard_entry(removed).ok());
  EXPECT_THAT(indexed("charlie"), IsEmpty());
  expect_index_in_step();

  auto purged = database::shared_connection().with_connection([&](database::Connection& connection) {
    return apply_clipboard_retention(connection, "7 days", clock_->now());
  });
  ASSERT_TRUE(purged.ok()) << purged.error_text();
  EXPECT_EQ(*purged, 1);
  EXPECT_THAT(indexed("delta"), IsEmpty());
  EXPECT_THAT(indexed("alpha"), ElementsAre(kept));
  expect_index_in_step();

  ASSERT_TRUE(clear_clipboard_history().ok());
  EXPECT_THAT(indexed("alpha"), IsEmpty());
  expect_index_in_step();

  const auto fresh = add({.content = "again: alpha"});
  EXPECT_THAT(indexed("ALPHA"), ElementsAre(fresh));
  expect_index_in_step();
}

TEST_F(SearchIndexTest, TextsPastTheLimitStayOutOfTheIndexYetAreFound) {
  const auto limit = static_cast<std::size_t>(database::kMaxIndexedCharacters);
  const std::string filler(limit - std::string_view("needle").size(), '.');
  const auto longest_indexed = add({.content = filler + "needle"});
  const auto too_long = add({.content = filler + "Needle!"});
  const auto short_one = add({.content = "a needle"});
  EXPECT_THAT(indexed("needle"), ElementsAre(longest_indexed, short_one));
  EXPECT_THAT(listed({std::nullopt, 50, 0, "needle", false, true}),
              ElementsAre(short_one, too_long, longest_indexed));

  ASSERT_TRUE(update_clipboard_entry(too_long, "needle, shortened", std::nullopt).ok());
  ASSERT_TRUE(update_clipboard_entry(longest_indexed, filler + "needle grown", std::nullopt).ok());
  EXPECT_THAT(indexed("needle"), ElementsAre(too_long, short_one));
  ASSERT_TRUE(delete_clipboard_entry(longest_indexed).ok());
  EXPECT_THAT(listed({std::nullopt, 50, 0, "needle", false, true}), ElementsAre(short_one, too_long));
  expect_index_in_step();  // no long text is left, so the index must hold every row
}

// Matches far down the history, past rows the scan must pass first. One match is left out of the
// index, so that the page shows whether the candidates or the scan were read.
TEST_F(SearchIndexTest, EachWayOfReadingASearchIsTakenWhenItsLimitsSaySo) {
  exec("BEGIN");
  std::vector<std::int64_t> matches;
  for (int i = 0; i < 60; ++i) matches.push_back(add({.content = "clustered " + std::to_string(i)}));
  for (int i = 0; i < 2000; ++i) add({.content = "filler " + std::to_string(i)});
  exec("COMMIT");
  const auto hidden = matches[30];
  exec("INSERT INTO clipboard_history_search(clipboard_history_search, rowid, content) VALUES ('delete', " +
       std::to_string(hidden) + ", 'clustered 30')");
  const std::vector<std::int64_t> newest_first(matches.rbegin(), matches.rend());
  std::vector<std::int64_t> without_hidden = newest_first;
  std::erase(without_hidden, hidden);

  struct Case {
    const char* way;
    SearchLimits limits;
    bool candidates_read;
  };
  const Case cases[] = {
      {"few candidates", {.few_candidates = 60}, true},
      {"scan within budget", {.few_candidates = 10, .scan_instructions = 1'000'000}, false},
      {"candidates after the scan",
       {.few_candidates = 10, .scan_instructions = 2000, .many_candidates = 60},
       true},
      {"scan after the scan",
       {.few_candidates = 10, .scan_instructions = 2000, .many_candidates = 58},
       false},
  };
  for (const auto& test : cases)
    EXPECT_EQ(listed({std::nullopt, -1, 0, "clustered", false, true}, test.limits),
              test.candidates_read ? without_hidden : newest_first)
        << test.way;
  EXPECT_THAT(candidates("clustered", 100), Optional(59));
}

TEST_F(SearchIndexTest, ScanBudgetStopsOnlyStatementsThatOutrunIt) {
  exec("BEGIN");
  for (int i = 0; i < 1000; ++i) add({.content = "row " + std::to_string(i)});
  exec("COMMIT");
  auto outcome =
      database::shared_connection().with_connection([](database::Connection& connection) -> Status {
        const auto run = [&](std::string_view sql) {
          auto statement = connection.prepare(sql);
          return statement.ok() ? statement->run() : Status(statement.error());
        };
        {
          ScanBudget budget(connection, 2000);
          EXPECT_TRUE(run("SELECT id FROM clipboard_history LIMIT 3").ok());
          EXPECT_FALSE(budget.spent());
          EXPECT_FALSE(run("SELECT COUNT(*) FROM clipboard_history WHERE content LIKE '%9%'").ok());
          EXPECT_TRUE(budget.spent());
        }
        return run(
            "SELECT COUNT(*) FROM clipboard_history WHERE content LIKE '%9%'");  // no budget left behind
      });
  EXPECT_TRUE(outcome.ok()) << outcome.error_text();
}

TEST_F(SearchIndexTest, AnIndexThatCannotBeReadLeavesTheScan) {
  const auto entry = add({.content = "needle in hay"});
  exec("DROP TABLE clipboard_history_search");
  EXPECT_EQ(candidates("needle", 10), std::nullopt);
  EXPECT_THAT(listed({std::nullopt, 50, 0, "needle", false, true}), ElementsAre(entry));
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
