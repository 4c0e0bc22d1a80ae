#include "migration/csv_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/shared_connection.h"
#include "migration_fixture.h"
#include "snippets/group_service.h"

namespace tavrelo::migration {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvSplitTest, SplitsFieldsByOneScanOverTheLine) {
  const struct {
    std::string line;
    Fields fields;
  } cases[] = {
      {"", {""}},
      {"a,b,,c", {"a", "b", "", "c"}},
      {R"("a,b",c)", {"a,b", "c"}},
      {R"("say ""hi""",x)", {R"(say "hi")", "x"}},
      {R"(b"c,d"e)", {"bc,de"}},  // a quote opens anywhere in a field
      {R"("open,never closed)", {"open,never closed"}},
      {"a;b;c;d;e;f", {"a;b;c;d;e;f"}},  // only the comma separates
      {R"("",x)", {"", "x"}},
      {R"("""",x)", {R"(")", "x"}},
      {R"(""""",)", {R"("",)"}},
      {" a , b ", {" a ", " b "}},  // trimming is the importer's
  };
  for (const auto& c : cases) EXPECT_EQ(split_csv_fields(c.line), c.fields) << c.line;
}

TEST(CsvSplitTest, SplitsLinesAtLineFeedsOnly) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(split_csv_lines(""), Lines{});
  EXPECT_EQ(split_csv_lines("h\n"), Lines{"h"});
  EXPECT_EQ(split_csv_lines("h\r\na\r\n\nb"), (Lines{"h", "a", "", "b"}));
  EXPECT_EQ(split_csv_lines("h\ra\rb\r"), Lines{"h\ra\rb\r"});
  EXPECT_EQ(split_csv_lines("h\n\n"), (Lines{"h", ""}));
}

constexpr std::string_view kHeader =
    "Keyword,Name,Snippet,Description,Group,Matching Mode,Case Sensitivity,Enabled,AI Generated\n";

class CsvImportTest : public MigrationTest {
 protected:
  // The lines after the header.
  Json import_lines(const std::string& body, std::optional<std::string> mode = std::nullopt) {
    return import("import_csv", "csvContent", std::string(kHeader) + body, std::move(mode));
  }
};

TEST_F(CsvImportTest, ReadsEachColumnWithItsExactRule) {
  const auto work = add_group("Work");
  const Json result =
      ok("import_csv",
         {{"csvContent", std::string(kHeader) + "  full , Full , \"a, \"\"b\"\"\" , desc ,Work, Loose ,"
                                                "CaseInsensitive,false,true\r\n"
                                                "lower,N,t,d,Nowhere,loose,caseinsensitive,TRUE,1\n"
                                                "eight,N,t,d,,Strict,CaseSensitive,false\n"
                                                "seven,N,t,d,,Strict,CaseSensitive\n"
                                                "six,N,t,d,,Loose\n"
                                                "   \n"}});
  EXPECT_EQ(result, import_counts(5, 0));

  const auto full = stored("full").value();
  EXPECT_EQ(full.name, "Full");
  EXPECT_EQ(full.snippet, "a, \"b\"");
  EXPECT_EQ(full.description, "desc");
  EXPECT_EQ(full.group_id, work.uuid);
  EXPECT_EQ(full.matching_mode, snippets::MatchingMode::Loose);
  EXPECT_EQ(full.case_sensitivity, snippets::CaseSensitivity::CaseInsensitive);
  EXPECT_FALSE(full.enabled);
  EXPECT_TRUE(full.ai_generated);

  const auto lower = stored("lower").value();  // exact, case-sensitive words only
  EXPECT_EQ(lower.group_id, std::nullopt);
  EXPECT_EQ(lower.matching_mode, snippets::MatchingMode::Strict);
  EXPECT_EQ(lower.case_sensitivity, snippets::CaseSensitivity::CaseSensitive);
  EXPECT_FALSE(lower.enabled);
  EXPECT_FALSE(lower.ai_generated);

  EXPECT_FALSE(stored("eight")->enabled);
  EXPECT_FALSE(stored("eight")->ai_generated);
  EXPECT_TRUE(stored("seven")->enabled);
  EXPECT_EQ(stored("six")->matching_mode, snippets::MatchingMode::Loose);
  EXPECT_EQ(stored("six")->case_sensitivity, snippets::CaseSensitivity::CaseSensitive);
  EXPECT_EQ(stored_group_names(), std::vector<std::string>{"Work"});  // never creates groups
}

TEST_F(CsvImportTest, ReportsMalformedLinesAndClashesAndGoesOn) {
  const Json result = import_lines(
      "kw,Name,Text,Desc,Group\n"
      "a;b;c;d;e;f\n"
      "dup,N,first,,,Strict,CaseSensitive,true,false\n"
      "dup,N,second,,,Strict,CaseSensitive,true,false\n"
      " , , ,d,,Strict\n"
      "ok,N,t,,,Strict,CaseSensitive,true,false\n");
  EXPECT_EQ(result, import_counts(2, 0,
                                  {"Skipping malformed line: kw,Name,Text,Desc,Group",
                                   "Skipping malformed line: a;b;c;d;e;f",
                                   "Snippet 'dup': A snippet with keyword 'dup' already exists."}));
  EXPECT_EQ(stored("dup")->snippet, "first");
  EXPECT_EQ(stored_keywords(), (std::vector<std::string>{"dup", "ok"}));
}

TEST_F(CsvImportTest, EmptyOrHeaderOnlyContentImportsNothingButStillTellsTheWindows) {
  for (const std::string& content :
       {std::string(), std::string(kHeader), std::string("h\rkw,N,t,d,g,Strict\r")}) {
    events_.clear();
    EXPECT_EQ(ok("import_csv", {{"csvContent", content}}), import_counts(0, 0));
    EXPECT_EQ(events_.names(),
              (std::vector<std::string>{"tavrelo:snippets-updated", "tavrelo:groups-updated"}));
    EXPECT_EQ(events_.payloads_of("tavrelo:snippets-updated"), std::vector<Json>{Json(nullptr)});
  }
  EXPECT_TRUE(stored_snippets().empty());
}

TEST_F(CsvImportTest, ReplaceRewritesTheStoredSnippetAndAddInsertAddsSuffixedCopies) {
  auto original = add_snippet("sig", "old");
  original.is_favorite = true;
  ASSERT_TRUE(services::update_snippet(original).ok());
  const std::string line = "sig,New name,new text,,,Loose,CaseSensitive,true,false\n";

  for (const std::optional<std::string>& mode :
       {std::optional<std::string>(), std::optional<std::string>("replace"),
        std::optional<std::string>("anything")}) {
    EXPECT_EQ(import_lines(line, mode), import_counts(1, 0));
  }
  const auto replaced = stored("sig").value();
  EXPECT_EQ(replaced.uuid, original.uuid);
  EXPECT_EQ(replaced.created_at, original.created_at);
  EXPECT_EQ(replaced.snippet, "new text");
  EXPECT_EQ(replaced.matching_mode, snippets::MatchingMode::Loose);
  EXPECT_FALSE(replaced.is_favorite);  // back to the record's default
  EXPECT_EQ(stored_snippets().size(), 1u);

  EXPECT_EQ(import_lines(line, "add_insert"), import_counts(1, 0));
  const auto keywords = stored_keywords();
  ASSERT_EQ(keywords.size(), 2u);
  EXPECT_EQ(keywords[0], "sig");
  EXPECT_TRUE(is_suffixed_copy_of(keywords[1], "sig")) << keywords[1];
}

TEST_F(CsvImportTest, RefusesExecutableTokensAndWritesNothing) {
  // Quotes may split a name in the file, and markup inside a variable is dropped when it expands.
  for (const std::string text :
       {"#{script:calc}", "\"#{inspect:https://a|#b}\"", "#{scr\"\"ipt:calc}", "#{<b>script:calc}"}) {
    events_.clear();
    const auto result =
        call("import_csv", {{"csvContent", std::string(kHeader) + "x," + text + ",t,,,Strict\n"}});
    EXPECT_EQ(result.error_text(), kImportBlocked);
    EXPECT_TRUE(events_.names().empty());
  }
  EXPECT_TRUE(stored_snippets().empty());
}

TEST_F(CsvImportTest, FailsEveryItemBeforeStorageIsUp) {
  database::shared_connection().clear();
  const Json result = import_lines("a,N,t,,,Strict\n");
  EXPECT_EQ(result, import_counts(0, 0, {"Snippet 'a': Database not initialized"}));
}

using CsvExportTest = MigrationTest;

TEST_F(CsvExportTest, AsksFirstAndReadsNothingWhenCancelled) {
  add_snippet("a", "text");
  EXPECT_EQ(call("export_csv").error_text(), "Export cancelled by user");  // no dialogs at all
  answer_privacy_dialog(false);
  EXPECT_EQ(call("export_csv").error_text(), "Export cancelled by user");
  EXPECT_EQ(asked_,
            std::vector<std::string>{"Privacy Warning|WARNING: This CSV export may contain unencrypted "
                                     "snippets, including any sensitive data saved within them.\n\n"
                                     "Are you sure you want to proceed?"});
}

TEST_F(CsvExportTest, WritesNineColumnsWithEveryQuoteDoubled) {
  const auto group = add_group("Team \"A\"");
  const auto gone = add_group("Gone");
  auto quoted = snippets::new_snippet("The \"name\"", "k\"w", "say \"hi\"\nthere", "d\"", group.uuid);
  quoted.matching_mode = snippets::MatchingMode::Loose;
  quoted.case_sensitivity = snippets::CaseSensitivity::CaseInsensitive;
  quoted.enabled = false;
  quoted.ai_generated = true;
  ASSERT_TRUE(services::insert_snippet(quoted).ok());
  clock_->advance(std::chrono::seconds(1));
  add_snippet("orphan", "x", gone.uuid);
  ASSERT_TRUE(services::delete_group(gone.uuid, false).ok());

  answer_privacy_dialog(true);
  const std::string csv = ok("export_csv");
  EXPECT_EQ(csv, std::string(kHeader) +
                     "\"orphan\",\"name orphan\",\"x\",\"\",\"\",\"Strict\",\"CaseSensitive\",true,false\n"
                     "\"k\"\"w\",\"The \"\"name\"\"\",\"say \"\"hi\"\"\nthere\",\"d\"\"\",\"Team \"\"A\"\"\","
                     "\"Loose\",\"CaseInsensitive\",false,true\n");
}

TEST_F(CsvExportTest, ReimportsWhatItWroteForSingleLineTexts) {
  const auto group = add_group("G");
  auto snippet = snippets::new_snippet("N, \"q\"", "k,1", "text, \"quoted\"", "desc", group.uuid);
  snippet.ai_generated = true;
  snippet.matching_mode = snippets::MatchingMode::Loose;
  ASSERT_TRUE(services::insert_snippet(snippet).ok());
  answer_privacy_dialog(true);
  const std::string csv = ok("export_csv");

  auto changed = stored("k,1").value();
  changed.snippet = "changed";
  changed.name = "changed";
  changed.ai_generated = false;
  ASSERT_TRUE(services::update_snippet(changed).ok());
  EXPECT_EQ(ok("import_csv", {{"csvContent", csv}}), import_counts(1, 0));
  auto back = stored("k,1").value();
  back.modified_at = snippet.modified_at;
  EXPECT_EQ(back, snippet);
}

TEST_F(CsvExportTest, WritesFormulaCellsAsTextAndReadsThemBack) {
  const auto group = add_group("=Team");
  auto snippet = snippets::new_snippet("+name", "-kw", "=HYPERLINK(\"http://x\",\"y\")", "@desc", group.uuid);
  ASSERT_TRUE(services::insert_snippet(snippet).ok());
  auto quoted = snippets::new_snippet("'=own quote", "q", "'plain", "", std::nullopt);
  ASSERT_TRUE(services::insert_snippet(quoted).ok());
  answer_privacy_dialog(true);
  const std::string csv = ok("export_csv");
  EXPECT_NE(
      csv.find("\"'-kw\",\"'+name\",\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",\"'@desc\",\"'=Team\","),
      std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\"q\",\"''=own quote\",\"'plain\","), std::string::npos) << csv;

  ASSERT_TRUE(database::delete_user_data().ok());
  const auto back_group = add_group("=Team");
  EXPECT_EQ(ok("import_csv", {{"csvContent", csv}}), import_counts(2, 0));
  const auto back = stored("-kw").value();
  EXPECT_EQ(back.name, "+name");
  EXPECT_EQ(back.snippet, snippet.snippet);
  EXPECT_EQ(back.description, "@desc");
  EXPECT_EQ(back.group_id, back_group.uuid);
  EXPECT_EQ(stored("q").value().name, "'=own quote");
  EXPECT_EQ(stored("q").value().snippet, "'plain");
}

}  // namespace
}  // namespace tavrelo::migration
