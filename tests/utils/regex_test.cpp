#include "utils/regex.h"

#include <gtest/gtest.h>

#include <thread>

namespace tavrelo {
namespace {

Regex::Pointer compile(std::string_view pattern, RegexOptions options = {}) {
  auto regex = Regex::compile(pattern, options);
  EXPECT_TRUE(regex.ok()) << pattern << ": " << (regex.ok() ? "" : regex.error_text());
  return regex.ok() ? *regex : nullptr;
}

std::vector<std::pair<std::size_t, std::size_t>> spans_of(const std::vector<RegexMatch>& matches) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const auto& match : matches) spans.emplace_back(match.start(), match.end());
  return spans;
}

TEST(Regex, CompileFailureNamesTheOffsetAndReason) {
  auto regex = Regex::compile("ab(c");
  ASSERT_FALSE(regex.ok());
  EXPECT_EQ(regex.error_text(), "regex parse error at offset 4: missing closing parenthesis");
}

TEST(Regex, ClassesBoundariesAndCaseAreUnicodeAware) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {R"(^\w+$)", "école", true},           {R"(^\d$)", "\xD9\xA3", true},  // ARABIC-INDIC DIGIT THREE
      {R"(\bcafé\b)", "un café noir", true}, {R"(\bcafé\b)", "cafés", false},
      {R"((?i)^école$)", "ÉCOLE", true},     {R"(^\s$)", "\xC2\xA0", true},  // no-break space
  };
  for (const auto& [pattern, subject, expected] : cases)
    EXPECT_EQ(compile(pattern)->is_match(subject), expected) << pattern << " on " << subject;
}

TEST(Regex, DollarMatchesOnlyAtTheEndUnlessMultiLine) {
  EXPECT_FALSE(compile("c$")->is_match("abc\n"));
  EXPECT_TRUE(compile("c$", {.multi_line = true})->is_match("abc\nd"));
  EXPECT_TRUE(compile("ABC", {.case_insensitive = true})->is_match("xabcx"));
}

TEST(Regex, GroupsByNumberAndNameWithUnsetOnesAbsent) {
  auto regex = compile(R"((?<word>[a-z]+)-(\d+)|(x))");
  auto match = regex->find("..key-42..");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->text(), "key-42");
  EXPECT_EQ(match->start(), 2u);
  EXPECT_EQ(match->group("word"), "key");
  EXPECT_EQ(match->group(2), "42");
  EXPECT_EQ(match->group(3), std::nullopt);
  EXPECT_EQ(match->group(9), std::nullopt);
  EXPECT_EQ(match->group("missing"), std::nullopt);
  EXPECT_EQ(regex->group_count(), 4u);
  EXPECT_EQ(regex->find("..key-42..", 3)->text(), "ey-42");
}

TEST(Regex, IteratesEmptyMatchesWithoutRepeatingOrSplittingCharacters) {
  EXPECT_EQ(spans_of(compile("a*")->find_all("baaa")),
            (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {1, 4}, {4, 4}}));
  EXPECT_EQ(spans_of(compile("x*")->find_all("éa")),
            (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {2, 2}, {3, 3}}));
  EXPECT_EQ(compile("a")->count_matches("banana"), 3u);
}

TEST(Regex, ReplacementTemplatesExpandGroups) {
  auto regex = compile(R"((?<key>[a-z]+)=(\d+))");
  const std::pair<const char*, const char*> cases[] = {
      {"$2:$1", "42:key;7:x"},
      {"${key}<$$>", "key<$>;x<$>"},
      {"$1a", ";"},  // the name is "1a": no such group
      {"${1}a", "keya;xa"},
      {"$", "$;$"},
      {"${key", "${key;${key"},
      {"$-", "$-;$-"},
      {"$99999999999999999999", ";"},
  };
  for (const auto& [replacement, expected] : cases)
    EXPECT_EQ(regex->replace_all("key=42;x=7", replacement), expected) << replacement;
  EXPECT_EQ(compile(R"((?i)(bearer\s+)[a-z0-9._\-]+)")->replace_all("auth: Bearer abc.DEF-1", "$1[REDACTED]"),
            "auth: Bearer [REDACTED]");
  EXPECT_EQ(compile(R"(\d)")->replace_all(
                "a1b22", [](const RegexMatch& m) { return "<" + std::string(m.text()) + ">"; }),
            "a<1>b<2><2>");
}

TEST(Regex, MatchesAroundInvalidUtf8) {
  auto match = compile("b")->find(
      "a\xff"
      "b");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->start(), 2u);
}

TEST(Regex, EscapedLiteralMatchesOnlyItself) {
  const std::string literal = R"(a.b*c(1)[x]{2}$^|?+\ é#-)";
  auto regex = compile("^" + Regex::escape(literal) + "$");
  EXPECT_TRUE(regex->is_match(literal));
  EXPECT_FALSE(regex->is_match("aXb*c(1)[x]{2}$^|?+\\ é#-"));
}

TEST(Regex, LongBacktrackingSubjectsStillMatch) {
  // Deep enough to exhaust the JIT stack.
  const std::string subject = std::string(300'000, 'a') + "c";
  EXPECT_TRUE(compile("(a|b)*c")->is_match(subject));
}

TEST(Regex, OneCompiledPatternServesManyThreads) {
  auto regex = compile(R"((\w+)@(\w+)\.com)");
  std::atomic<int> correct{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        const std::string subject = "mail user" + std::to_string(t) + "@host.com now";
        auto match = regex->find(subject);
        if (match && match->group(1) == "user" + std::to_string(t)) ++correct;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(correct, 2000);
}

}  // namespace
}  // namespace tavrelo
