#include "clipboard/capture/capture_policy.h"

#include <gtest/gtest.h>

#include <string>

#include "clipboard/support/history_fixture.h"

namespace tavrelo::clipboard {
namespace {

struct ClassifyCase {
  const char* name;
  std::string text;
  std::string_view type;
};

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, Classifies) {
  EXPECT_EQ(classify_clipboard_text(GetParam().text), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClassifyTest,
    ::testing::Values(
        ClassifyCase{"url", "https://example.com/a?b=c", "Link"},
        ClassifyCase{"url_with_blank_by_prefix", "https://example.com/a b", "Link"},
        ClassifyCase{"url_padded", "  http://example.com  \n", "Link"},
        ClassifyCase{"ftp_two_lines", "ftp://files.example.com\nsecond line", "Link"},
        ClassifyCase{"https_three_lines", "https://example.com\nsecond\nthird", "Text"},
        ClassifyCase{"scheme_in_capitals", "HTTPS://EXAMPLE.COM", "Text"},
        ClassifyCase{"host_without_scheme", "example.com", "Text"},
        ClassifyCase{"let_call_statement", "let total = compute(a, b);", "Text"},
        ClassifyCase{"let_arrow", "let f = (a) => a + 1;", "Code"},
        ClassifyCase{"def_with_colon", "def main(args):", "Code"},
        ClassifyCase{"three_lines_fn_return_arrow", "fn main -> x\nreturn y\nend", "Code"},
        ClassifyCase{"prose_two_semicolons_if", "We met; it rained;\nThen if (ever) again\nfine.", "Code"},
        ClassifyCase{"indented_block", "header\n    one line\n    two line\nend", "Text"},
        ClassifyCase{"indented_block_with_keyword", "header\n    return one\n    two line\nend", "Code"},
        ClassifyCase{"punctuation_alone", "a={b}\nc=[d]\ne=<f>", "Text"},
        ClassifyCase{"punctuation_and_one_marker", "a={b}\nc::[d]\ne=<f>", "Code"},
        ClassifyCase{"whitespace_only", "   \n\t ", "Text"},
        ClassifyCase{"prose", "Dear team,\nthe meeting is moved.\nRegards", "Text"}),
    [](const auto& info) { return info.param.name; });

struct IgnoreCase {
  const char* name;
  std::string app;
  std::string policies;
  std::optional<std::string> title;
  bool ignored;
};

class IgnoreTest : public ::testing::TestWithParam<IgnoreCase> {};

TEST_P(IgnoreTest, Decides) {
  const auto& c = GetParam();
  EXPECT_EQ(is_app_ignored(c.app, c.policies, [&] { return c.title; }), c.ignored);
}

const std::string kEditorIgnored = R"([{"app":"Notepad.exe","action":"ignore"}])";
const std::string kEditorIgnoredSpaced = R"([{"app": "Notepad.exe", "action": "ignore"}])";
const std::string kFarIgnore = R"([{"app":"other","note":"notepad.exe is fine)" + std::string(300, ' ') +
                               R"("},{"app":"notepad.exe","action":"ignore"}])";

INSTANTIATE_TEST_SUITE_P(
    Table, IgnoreTest,
    ::testing::Values(
        IgnoreCase{"no_policies", "notepad.exe", "[]", std::nullopt, false},
        IgnoreCase{"policy_ignores_case_blind", "notepad.exe", kEditorIgnored, std::nullopt, true},
        IgnoreCase{"policy_spaced_marker", "notepad.exe", kEditorIgnoredSpaced, std::nullopt, true},
        IgnoreCase{"policy_other_action", "notepad.exe", R"([{"app":"notepad.exe","action":"keep"}])",
                   std::nullopt, false},
        IgnoreCase{"only_first_occurrence_counts", "notepad.exe", kFarIgnore, std::nullopt, false},
        IgnoreCase{"window_end_inside_character", "notepad.exe",
                   R"([{"app":"notepad.exe","x":")" + std::string(280, 'a') + "\u00E9\u00E9\u00E9\"}]",
                   std::nullopt, false},
        IgnoreCase{"password_manager", "Bitwarden.exe", "", std::nullopt, true},
        IgnoreCase{"password_manager_capitals", "KEEPASSXC.exe", "[]", std::nullopt, true},
        IgnoreCase{"password_manager_suffix_capitals", "KEEPASSXC.EXE", "[]", std::nullopt, false},
        IgnoreCase{"chrome_incognito", "chrome.exe", "[]", "New Tab - Google Chrome (Incognito)", true},
        IgnoreCase{"chrome_normal", "chrome.exe", "[]", "New Tab - Google Chrome", false},
        IgnoreCase{"chrome_incognito_lower", "chrome.exe", "[]", "incognito", false},
        IgnoreCase{"chrome_no_title", "chrome.exe", "[]", std::nullopt, false},
        IgnoreCase{"edge_inprivate", "msedge.exe", "[]", "InPrivate - Microsoft Edge", true},
        IgnoreCase{"edge_title_rule_not_crossed", "msedge.exe", "[]", "Incognito", false}),
    [](const auto& info) { return info.param.name; });

using tests::HistoryTest;

TEST_F(HistoryTest, StoredPoliciesAreReadAtEveryCheck) {
  const auto no_title = [] { return std::optional<std::string>(); };
  EXPECT_EQ(*get_app_cleanup_policies(), "[]");
  EXPECT_FALSE(is_app_ignored_by_cleanup_policy("notepad.exe", no_title));
  set_preference(kCleanupPoliciesPreference, kEditorIgnored);
  EXPECT_TRUE(is_app_ignored_by_cleanup_policy("notepad.exe", no_title));
  EXPECT_FALSE(is_app_ignored_by_cleanup_policy(std::nullopt, no_title));
}

}  // namespace
}  // namespace tavrelo::clipboard
