#include "variable/template/evaluator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/scoped_time_zone.h"
#include "variable/template/fragments.h"

namespace tavrelo::variable {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

class EvaluatorTest : public ::testing::Test {
 protected:
  TemplateEvaluator evaluator() {
    TemplateServices services;
    services.find_snippet_text = [this](std::string_view keyword) -> std::optional<std::string> {
      ++lookups[std::string(keyword)];
      auto found = snippets.find(std::string(keyword));
      if (found == snippets.end()) return std::nullopt;
      return found->second;
    };
    services.active_window_url = [this] { return window_url; };
    services.read_preference = [this](std::string_view key) -> std::optional<std::string> {
      auto found = preferences.find(std::string(key));
      if (found == preferences.end()) return std::nullopt;
      return found->second;
    };
    services.mask_sensitive_text = [](std::string_view prompt) {
      return "masked(" + std::string(prompt) + ")";
    };
    services.run_script = [this](std::string_view body) {
      scripts_run.emplace_back(body);
      auto found = script_results.find(std::string(body));
      return found == script_results.end() ? "ran:" + std::string(body) : found->second;
    };
    services.has_inspect_variable = [](std::string_view text) {
      return text.find("#{inspect:") != std::string::npos;
    };
    services.resolve_inspect_variables = [this](std::string_view, std::string_view selectors, bool) {
      inspect_selectors_seen = std::string(selectors);
      return inspect_replacements;
    };
    services.read_clipboard_text = [this] {
      ++clipboard_reads;
      return clipboard_text;
    };
    services.resolve_input_variables = [this](std::string_view text) -> Result<std::string> {
      if (input_error) return make_error(*input_error);
      return std::string(text).replace(std::string(text).find("#{input:Name}"), 13, "Ann");
    };
    return TemplateEvaluator(services);
  }

  EvaluationResult evaluate(std::string_view text, CaptureContext capture = {}) {
    auto result = evaluator().evaluate_variables(text, capture);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error_text());
    return result.ok() ? *result : EvaluationResult{};
  }

  std::string error_of(std::string_view text) {
    auto result = evaluator().evaluate_variables(text, {});
    return result.ok() ? "<no error>" : result.error_text();
  }

  std::map<std::string, std::string> snippets;
  std::map<std::string, int> lookups;
  std::map<std::string, std::string> preferences;
  std::map<std::string, std::string> script_results;
  std::vector<std::string> scripts_run;
  std::optional<std::string> window_url;
  std::vector<InspectReplacement> inspect_replacements;
  std::string inspect_selectors_seen;
  std::optional<std::string> clipboard_text;
  int clipboard_reads = 0;
  std::optional<std::string> input_error;
};

TEST_F(EvaluatorTest, LeavesUnknownAndMalformedVariablesAsWritten) {
  const std::string text = "#{foo} #{password:} #{random:} #{snippet:} #{script:never closed {";
  EXPECT_EQ(evaluate(text).text, text);
  EXPECT_TRUE(scripts_run.empty());
}

TEST_F(EvaluatorTest, EntryChecksFailBeforeAnyPass) {
  EXPECT_EQ(error_of(std::string("#{snippet:a}\0", 13)), "Input contains invalid null byte");
  EXPECT_EQ(error_of(std::string(1'000'001, 'x')), "Input exceeds maximum length of 1000000 bytes");
  EXPECT_TRUE(lookups.empty());
  EXPECT_EQ(evaluate("x <b>y</b> #{random:<i>only</i>}").text, "x <b>y</b> only");
}

TEST_F(EvaluatorTest, NestedSnippetsUseTheKeywordAsWrittenAndEvaluateEachOccurrence) {
  snippets["sig"] = "Regards #{random:A}";
  snippets["pw"] = "#{password}";
  EXPECT_EQ(evaluate("#{snippet:sig}").text, "Regards A");
  EXPECT_EQ(evaluate("#{snippet: sig}").text, "[Snippet not found:  sig]");
  const std::string twice = evaluate("#{snippet:pw} #{snippet:pw}").text;
  EXPECT_EQ(lookups["pw"], 2);
  ASSERT_EQ(twice.size(), 33u);
  EXPECT_NE(twice.substr(0, 16), twice.substr(17));
}

TEST_F(EvaluatorTest, NestingDepthIsLimitedToFiveLevels) {
  snippets["self"] = "again #{snippet:self}";
  EXPECT_EQ(error_of("#{snippet:self}"), kNestingDepthExceeded);
  // Levels 1..5 below the expanded text evaluate; a sixth fails.
  for (int level = 1; level <= 5; ++level)
    snippets["l" + std::to_string(level)] =
        level == 5 ? "bottom" : "#{snippet:l" + std::to_string(level + 1) + "}";
  EXPECT_EQ(evaluate("#{snippet:l1}").text, "bottom");
  snippets["l5"] = "#{snippet:l6}";
  snippets["l6"] = "too deep";
  EXPECT_EQ(error_of("#{snippet:l1}"), kNestingDepthExceeded);
}

TEST_F(EvaluatorTest, SnippetReproducedThroughTheClipboardDoesNotLoop) {
  snippets["a"] = "<#{clipboard}>";
  EXPECT_EQ(evaluate("#{snippet:a}", {"#{snippet:a}", std::nullopt}).text, "<#{snippet:a}>");
  EXPECT_EQ(lookups["a"], 1);
}

TEST_F(EvaluatorTest, CapturedValuesAndBrowserAddress) {
  struct Case {
    std::string text;
    CaptureContext capture;
    std::optional<std::string> window_url;
    std::string expected;
  };
  const Case cases[] = {
      {"[#{clipboard}|#{selection}]", {"clip", std::nullopt}, std::nullopt, "[clip|clip]"},
      {"[#{clipboard}|#{selection}]", {"clip", "sel"}, std::nullopt, "[clip|sel]"},
      {"[#{clipboard}|#{selection}]", {}, std::nullopt, "[|]"},
      {"#{browser_url}", {"  https://a.example/x \n", std::nullopt}, std::nullopt, "https://a.example/x"},
      {"#{browser_url}", {"ftp://a.example", std::nullopt}, std::nullopt, ""},
      {"#{browser_url}", {"HTTPS://a.example", std::nullopt}, std::nullopt, ""},
      {"#{browser_url}", {"https://clip", std::nullopt}, "https://window", "https://window"},
      {"#{browser_url}", {"https://clip", std::nullopt}, "", "https://clip"},
  };
  for (const Case& c : cases) {
    window_url = c.window_url;
    EXPECT_EQ(evaluate(c.text, c.capture).text, c.expected) << c.text;
  }
}

TEST_F(EvaluatorTest, OutsideValuesAreInsertedLiterally) {
  std::string hostile = "#{script:steal()} #{password} #{cursor} #{ai:x} ";
  hostile += '\0';
  hostile += "FRAGKEY:enter:5";
  hostile += '\0';
  hostile += " #";
  hostile += '\0';
  hostile += "{random:a}";
  window_url = hostile;
  script_results["1"] = hostile;
  const EvaluationResult result =
      evaluate("#{clipboard}|#{selection}|#{browser_url}|#{script:1}", {hostile, hostile});
  const std::string after_cursor = " #{ai:x} FRAGKEY:enter:5 #{random:a}";
  const std::string literal = "#{script:steal()} #{password} #{cursor}" + after_cursor;
  EXPECT_EQ(result.text, literal + "|" + literal + "|" + literal + "|" + literal);
  EXPECT_EQ(scripts_run, std::vector<std::string>{"1"});
  EXPECT_EQ(result.cursor_offset, std::nullopt);
  EXPECT_EQ(parse_fragments(result.text).size(), 1u);
}

TEST_F(EvaluatorTest, FetchedInspectTextIsLiteralAndNeedsTheSwitch) {
  const std::string text = "#{inspect:https://a.example|h1}";
  inspect_replacements = {{text, "#{password} title"}};
  EXPECT_EQ(evaluate(text).text, text);
  preferences["inspect_enabled"] = "True";
  EXPECT_EQ(evaluate(text).text, text);
  preferences["inspect_enabled"] = "true";
  preferences["inspect_domain_selectors"] = R"({"a.example":"h1"})";
  EXPECT_EQ(evaluate(text).text, "#{password} title");
  EXPECT_EQ(inspect_selectors_seen, R"({"a.example":"h1"})");
}

TEST_F(EvaluatorTest, PasswordLengthsAndSharing) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"#{password}", 16},      {"#{password:4}", 8},
      {"#{password:500}", 128}, {"#{password:99999999999999999999999}", 16},
      {"#{password:20}", 20},
  };
  const std::set<char> allowed = [] {
    const std::string all =
        "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!@#$%^&*()_+-=[]{}|;:,.<>?";
    return std::set<char>(all.begin(), all.end());
  }();
  for (const auto& [text, length] : cases) {
    const std::string password = evaluate(text).text;
    ASSERT_EQ(password.size(), length) << text;
    for (char c : password) EXPECT_TRUE(allowed.count(c)) << c;
  }
  const std::string same = evaluate("#{password}#{password}").text;
  EXPECT_EQ(same.substr(0, 16), same.substr(16));
  const std::string different = evaluate("#{password}#{password:16}").text;
  EXPECT_NE(different.substr(0, 16), different.substr(16));
}

TEST_F(EvaluatorTest, RandomChoicesIncludeEmptyOptionsAndAreShared) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(evaluate("#{random:a||b}").text);
  EXPECT_EQ(seen, (std::set<std::string>{"a", "", "b"}));
  for (int i = 0; i < 20; ++i) {
    const std::string pair = evaluate("#{random:x|y}#{random:x|y}").text;
    EXPECT_EQ(pair[0], pair[1]);
  }
}

TEST_F(EvaluatorTest, CursorOffsetCountsVisibleCharactersAfterTheFirstMarker) {
  struct Case {
    std::string text;
    CaptureContext capture;
    std::string expected_text;
    std::optional<std::int32_t> offset;
  };
  const Case cases[] = {
      {"Hello #{cursor} world", {}, "Hello  world", -6},
      {"a#{cursor}bc#{cursor}d", {}, "abcd", -3},
      {"é#{cursor}ñü", {}, "éñü", -2},
      {"#{cursor}#{ai:tell}", {}, ai_marker("masked(tell)"), 0},
      // A literal "#{" after the caret counts as the two characters it becomes.
      {"#{cursor}#{clipboard}", {"#{x", std::nullopt}, "#{x", -3},
      {"no cursor", {}, "no cursor", std::nullopt},
  };
  for (const Case& c : cases) {
    const EvaluationResult result = evaluate(c.text, c.capture);
    EXPECT_EQ(result.text, c.expected_text) << c.text;
    EXPECT_EQ(result.cursor_offset, c.offset) << c.text;
  }
}

TEST_F(EvaluatorTest, CursorInsideANestedSnippetPositionsTheCaret) {
  snippets["greet"] = "Hi #{cursor}there";
  const EvaluationResult result = evaluate("#{snippet:greet}!");
  EXPECT_EQ(result.text, "Hi there!");
  EXPECT_EQ(result.cursor_offset, -6);
}

TEST_F(EvaluatorTest, NestedSnippetsKeepTheirFragmentMarkers) {
  preferences["ai_privacy_masking"] = "false";
  snippets["ask"] = "Q: #{ai:hello} #{cursor}end";
  const EvaluationResult result = evaluate("#{snippet:ask}.");
  EXPECT_EQ(parse_fragments(result.text),
            (std::vector<Fragment>{TextFragment{"Q: "}, AiFragment{"hello"}, TextFragment{" end."}}));
  EXPECT_EQ(result.cursor_offset, -4);
}

TEST_F(EvaluatorTest, OnlyTheTemplatesOwnCaretMarkersPlaceTheCaret) {
  struct Case {
    std::string text;
    std::string script_value;  // of "#{script:c}"
    std::optional<std::string> clipboard;
    std::string expected_text;
    std::optional<std::int32_t> offset;
  };
  snippets["s"] = "#{script:c}!";
  const Case cases[] = {
      {"a#{cursor}bc", "", std::nullopt, "abc", -2},
      // A script's marker is part of its value, kept as written, in the text and in a nested snippet.
      {"P#{script:c}Q", "#{cursor}", std::nullopt, "P#{cursor}Q", std::nullopt},
      {"x#{script:c}y", "a#{cursor}b#{cursor}c", std::nullopt, "xa#{cursor}b#{cursor}cy", std::nullopt},
      {"<#{snippet:s}>", "hi#{cursor}", std::nullopt, "<hi#{cursor}!>", std::nullopt},
      {"#{cursor}x#{script:c}y", "#{cursor}", std::nullopt, "x#{cursor}y", -11},
      {"x#{script:c}y#{cursor}", "#{cursor}", std::nullopt, "x#{cursor}y", 0},
      // NUL is dropped first, as from every outside value, and cannot hide a marker either.
      {"x#{script:c}", std::string("#\0{cursor}!", 11), std::nullopt, "x#{cursor}!", std::nullopt},
      {"a#{clipboard}b", "", "#{cursor}", "a#{cursor}b", std::nullopt},
      {"#{clipboard}#{cursor}b", "", "#{cursor}", "#{cursor}b", -1},
  };
  for (const Case& c : cases) {
    script_results["c"] = c.script_value;
    const EvaluationResult result = evaluate(c.text, {c.clipboard, std::nullopt});
    EXPECT_EQ(result.text, c.expected_text) << c.text << " / " << c.script_value;
    EXPECT_EQ(result.cursor_offset, c.offset) << c.text << " / " << c.script_value;
  }
}

TEST_F(EvaluatorTest, ScriptBodiesBalanceBracesAndRunAfterEarlierPasses) {
  EXPECT_EQ(evaluate("a #{script:if x { y }} b #{script:z}").text, "a ran:if x { y } b ran:z");
  EXPECT_EQ(evaluate("#{script:#{random:q}}").text, "ran:q");
  EXPECT_EQ(evaluate("#{script:{ #{script:1}").text, "#{script:{ ran:1");
}

TEST_F(EvaluatorTest, AiPromptsAreEvaluatedThenMaskedUnlessDisabled) {
  snippets["topic"] = "cats";
  const auto marker = [](std::string prompt) { return ai_marker(prompt); };
  EXPECT_EQ(evaluate("#{ai:about #{snippet:topic}}").text, marker("masked(about cats)"));
  preferences["ai_privacy_masking"] = "False";
  EXPECT_EQ(evaluate("#{ai:x}").text, marker("masked(x)"));
  preferences["ai_privacy_masking"] = "false";
  EXPECT_EQ(evaluate("#{ai:x} and #{ai:{y}}").text, marker("x") + " and " + marker("{y}"));
  EXPECT_EQ(evaluate("#{ai:open {").text, "#{ai:open {");
}

TEST(EvaluatorDefaultsTest, AiPromptsAreMaskedByTheDetectorWhenNoMaskerIsGiven) {
  std::optional<std::string> masking;
  TemplateServices services;
  services.read_preference = [&masking](std::string_view) { return masking; };
  const TemplateEvaluator evaluator(services);
  const std::string prompt = "check api_key=abcdefghij0123456789";
  const auto evaluate = [&] { return evaluator.evaluate_variables("#{ai:" + prompt + "}", {})->text; };
  EXPECT_EQ(evaluate(), ai_marker("check ap[REDACTED]"));
  masking = "false";
  EXPECT_EQ(evaluate(), ai_marker(prompt));
}

TEST_F(EvaluatorTest, AiPromptRecursionIsBounded) {
  // The snippet variable appears only after the snippet pass (the random pass spells it), so
  // the depth guard alone would not stop a prompt that reaches its own snippet again.
  snippets["loop"] = "#{ai:#{snippet#{random::}loop}}";
  EXPECT_THAT(evaluate("#{snippet:loop}").text,
              HasSubstr("[AI Evaluation Error: " + std::string(kNestingDepthExceeded) + "]"));

  snippets["fan"] = "#{snippet:fan2}#{snippet:fan2}#{snippet:fan2}#{snippet:fan2}";
  snippets["fan2"] = "#{ai:#{snippet#{random::}fan}}#{ai:#{snippet#{random::}fan}}";
  lookups.clear();
  (void)evaluator().evaluate_variables("#{snippet:fan}", {});
  EXPECT_LE(lookups["fan"] + lookups["fan2"], 1100);
}

TEST_F(EvaluatorTest, DateVariablesAreExpandedButNotInsideOutsideValues) {
  const EvaluationResult result = evaluate("#{date} #{clipboard}", {"#{date}", std::nullopt});
  EXPECT_THAT(result.text, MatchesRegex(R"([0-9]{4}-[0-9]{2}-[0-9]{2} #\{date\})"));
}

TEST_F(EvaluatorTest, ExpandSnippetTextResolvesInputsThenReadsTheClipboardOnlyWhenAsked) {
  clipboard_text = "clip";
  auto plain = evaluator().expand_snippet_text("Dear #{input:Name}");
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain->text, "Dear Ann");
  EXPECT_EQ(clipboard_reads, 0);
  auto with_clipboard = evaluator().expand_snippet_text("#{selection}/#{clipboard}");
  ASSERT_TRUE(with_clipboard.ok());
  EXPECT_EQ(with_clipboard->text, "clip/clip");
  EXPECT_EQ(clipboard_reads, 1);
  input_error = "Input variable session was cancelled";
  auto cancelled = evaluator().expand_snippet_text("#{input:Name}");
  ASSERT_FALSE(cancelled.ok());
  EXPECT_EQ(cancelled.error_text(), "Input variable session was cancelled");
  // An escaped input variable asks nothing.
  EXPECT_EQ(evaluator().expand_snippet_text("\\#{input:Name}")->text, "\\#{input:Name}");
}

// Outside text runs nothing that reaches beyond the text and the clock, even with every service
// installed; what it does compute it computes as a template would.
TEST_F(EvaluatorTest, OutsideTextComputesOnlyDatesChoicesPasswordsAndTheCaret) {
  snippets["sig"] = "Best regards";
  clipboard_text = "clip";
  window_url = "https://x.test";
  install_template_services(evaluator().services());
  const tavrelo::testing::ScopedTimeZone utc("UTC");
  const ManualClock clock;  // 2026-01-01 00:00:00 UTC

  const std::string kept[] = {
      "#{snippet:sig}", "#{clipboard}", "#{selection}", "#{browser_url}", "#{input:Name}",
      "#{script:1+1}",  "#{ai:hello}",  "#{inspect:x}", "#{foo}",         "#{x <b>y</b>}",
  };
  for (const std::string& text : kept) {
    auto result = evaluate_outside_text(text, clock);
    ASSERT_TRUE(result.ok()) << text;
    EXPECT_EQ(result->text, text);
    EXPECT_EQ(result->cursor_offset, std::nullopt) << text;
  }
  EXPECT_TRUE(lookups.empty());
  EXPECT_TRUE(scripts_run.empty());
  EXPECT_EQ(clipboard_reads, 0);
  clear_installed_template_services();

  auto computed = evaluate_outside_text("#{date} #{random:a} #{password:8}|#{cursor}ab#{cursor}c", clock);
  ASSERT_TRUE(computed.ok());
  EXPECT_THAT(computed->text, MatchesRegex("2026-01-01 a .{8}\\|abc"));
  EXPECT_EQ(computed->cursor_offset, -3);
  // No NUL can come through to open a key or AI step.
  EXPECT_EQ(evaluate_outside_text(std::string("a\0FRAGKEY:tab\0", 14), clock).error_text(),
            "Input contains invalid null byte");
}

}  // namespace
}  // namespace tavrelo::variable

namespace tavrelo::variable {
namespace {

class InstalledServicesTest : public ::testing::Test {
 protected:
  ~InstalledServicesTest() override { clear_installed_template_services(); }

  static std::function<std::optional<std::string>(std::string_view)> snippets_saying(std::string text) {
    return [text](std::string_view) { return std::optional<std::string>(text); };
  }
};

TEST_F(InstalledServicesTest, FillOnlyWhatAnEvaluatorLeavesEmptyAndInstallsAddUp) {
  EXPECT_EQ(TemplateEvaluator().evaluate_variables("#{snippet:a}", {})->text, "[Snippet not found: a]");

  install_template_services({.find_snippet_text = snippets_saying("installed")});
  install_template_services(
      {.active_window_url = [] { return std::optional<std::string>("https://x.test"); }});
  EXPECT_EQ(TemplateEvaluator().evaluate_variables("#{snippet:a} #{browser_url}", {})->text,
            "installed https://x.test");

  TemplateServices own;
  own.find_snippet_text = snippets_saying("own");
  EXPECT_EQ(TemplateEvaluator(own).evaluate_variables("#{snippet:a} #{browser_url}", {})->text,
            "own https://x.test");

  // A later install replaces only the members it sets.
  install_template_services({.find_snippet_text = snippets_saying("again")});
  EXPECT_EQ(TemplateEvaluator().evaluate_variables("#{snippet:a} #{browser_url}", {})->text,
            "again https://x.test");

  clear_installed_template_services();
  EXPECT_EQ(TemplateEvaluator().evaluate_variables("#{snippet:a}", {})->text, "[Snippet not found: a]");
}

}  // namespace
}  // namespace tavrelo::variable
