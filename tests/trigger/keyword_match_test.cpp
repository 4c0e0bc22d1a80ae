#include "trigger/keyword_match.h"

#include <gtest/gtest.h>

namespace tavrelo::trigger {
namespace {

using snippets::CaseSensitivity;
using snippets::MatchingMode;
using Kind = MatchResult::Kind;

snippets::SnippetSummary keyword(std::string text, MatchingMode mode = MatchingMode::Strict,
                                 CaseSensitivity sensitivity = CaseSensitivity::CaseInsensitive) {
  snippets::SnippetSummary summary;
  summary.keyword = std::move(text);
  summary.matching_mode = mode;
  summary.case_sensitivity = sensitivity;
  return summary;
}

TEST(MatchKeyword, Cases) {
  struct Case {
    const char* buffer;
    snippets::SnippetSummary snippet;
    MatchResult expected;
  };
  const auto insensitive = CaseSensitivity::CaseInsensitive;
  const auto sensitive = CaseSensitivity::CaseSensitive;
  const Case cases[] = {
      {"Hi sig", keyword("sig"), {Kind::Matched, CaseStyle::Original}},
      {"SIG", keyword("sig"), {Kind::Matched, CaseStyle::Uppercase}},
      {"Sig", keyword("sig"), {Kind::Matched, CaseStyle::TitleCase}},
      {"sIg", keyword("sig"), {Kind::Matched, CaseStyle::Original}},
      {"X", keyword("x"), {Kind::Matched, CaseStyle::Original}},
      {"SIG", keyword("sig", MatchingMode::Strict, sensitive), {}},
      {"SIG", keyword("SIG", MatchingMode::Strict, sensitive), {Kind::Matched, CaseStyle::Original}},
      // Strict: no letter or digit right before the keyword.
      {"desisig", keyword("sig"), {}},
      {"(sig", keyword("sig"), {Kind::Matched, CaseStyle::Original}},
      {"9sig", keyword("sig"), {}},
      {"\xC3\xA9sig", keyword("sig"), {}},
      {"desisig", keyword("sig", MatchingMode::Loose), {Kind::Matched, CaseStyle::Original}},
      // One trailing space is set aside; a tab or two spaces are not.
      {"sig ", keyword("sig"), {Kind::MatchedWithTrailingSpace, CaseStyle::Original}},
      {"Sig ", keyword("sig"), {Kind::MatchedWithTrailingSpace, CaseStyle::TitleCase}},
      {"sig\t", keyword("sig"), {}},
      {"sig  ", keyword("sig"), {}},
      {"si", keyword("sig"), {}},
      {"", keyword("sig"), {}},
      // Full Unicode case mappings, compared from the end.
      {"\xC3\x9C"
       "ber",
       keyword("\xC3\xBC"
               "ber",
               MatchingMode::Strict, insensitive),
       {Kind::Matched, CaseStyle::TitleCase}},
      {"\xCE\xA3\xCE\x99\xCE\x93",
       keyword("\xCF\x83\xCE\xB9\xCE\xB3"),
       {Kind::Matched, CaseStyle::Uppercase}},
      // A keyword without letters counts as typed in capitals.
      {"x\xF0\x9F\x98\x80",
       keyword("\xF0\x9F\x98\x80", MatchingMode::Loose),
       {Kind::Matched, CaseStyle::Uppercase}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buffer) + " / " + c.snippet.keyword);
    EXPECT_EQ(match_keyword(c.buffer, c.snippet), c.expected)
        << debug_text(match_keyword(c.buffer, c.snippet));
  }
}

TEST(MatchKeyword, DisabledSnippetsAndEmptyKeywordsNeverMatch) {
  auto disabled = keyword("sig");
  disabled.enabled = false;
  EXPECT_EQ(match_keyword("sig", disabled).kind, Kind::NoMatch);
  EXPECT_EQ(match_keyword("sig", keyword("")).kind, Kind::NoMatch);
}

TEST(ClassifyWordCase, Cases) {
  struct Case {
    const char* word;
    CaseStyle expected;
  };
  const Case cases[] = {
      {"", CaseStyle::Original},
      {"A", CaseStyle::Original},
      {"SIG", CaseStyle::Uppercase},
      {"S1G", CaseStyle::Uppercase},
      {"123", CaseStyle::Uppercase},
      {"Sig", CaseStyle::TitleCase},
      {"S1g", CaseStyle::TitleCase},
      {"sIg", CaseStyle::Original},
      {"SiG", CaseStyle::Original},
      {"sig", CaseStyle::Original},
      {"\xC3\x89T\xC3\x89", CaseStyle::Uppercase},
      {"\xC3\x89t\xC3\xA9", CaseStyle::TitleCase},
  };
  for (const Case& c : cases) EXPECT_EQ(classify_word_case(std::string_view(c.word)), c.expected) << c.word;
}

TEST(AppNameMatches, Cases) {
  struct Case {
    const char* entry;
    const char* app;
    bool expected;
  };
  const Case cases[] = {
      {"notepad.exe", "notepad.exe", true}, {" Notepad.EXE ", "notepad.exe", true},
      {"notepad", "notepad.exe", true},     {"NOTEPAD.EXE", "notepad", true},
      {"notepad", "notepad++.exe", false},  {"", "notepad.exe", false},
      {"notepad.exe", "", false},           {"   ", "   ", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app_name_matches(c.entry, c.app), c.expected) << c.entry << " / " << c.app;
}

}  // namespace
}  // namespace tavrelo::trigger
