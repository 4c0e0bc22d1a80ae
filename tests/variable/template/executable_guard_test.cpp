// The import and sync guard against the evaluator itself: every text whose script the evaluator
// runs must be one the guard flags, however the variable is dressed.
#include <gtest/gtest.h>

#include "snippets/executable_variables.h"
#include "variable/template/evaluator.h"

namespace tavrelo::variable {
namespace {

int scripts_run_by_evaluator(std::string_view text) {
  int runs = 0;
  TemplateServices services;
  services.run_script = [&runs](std::string_view) {
    ++runs;
    return std::string("ran");
  };
  services.find_snippet_text = [](std::string_view keyword) -> std::optional<std::string> {
    if (keyword == "empty") return std::string();
    return std::nullopt;
  };
  EXPECT_TRUE(TemplateEvaluator(services).evaluate_variables(text, {}).ok()) << text;
  return runs;
}

TEST(ExecutableGuard, FlagsEveryTextWhoseScriptTheEvaluatorRuns) {
  struct Case {
    std::string text;
    bool flagged;
  };
  const Case cases[] = {
      {"#{script:run()}", true},
      {"#{<b>script:run()}", true},
      {"#{scr<i></i>ipt:run()}", true},
      {"#{<b>inspect:https://example.com|#id}", true},
      // Assembled by the passes before the script pass: a dropped later caret, an empty snippet.
      {"#{cursor}#{scr#{cursor}ipt:run()}", true},
      {"#{cursor}##{cursor}{script:run()}", true},
      {"#{scr#{snippet:empty}ipt:run()}", true},
      // Or by a random choice or a password's last symbol.
      {"#{scr#{random:ipt}:run()}", true},
      {"#{random:#}{script:run()}", true},
      {"#{random:#{|#{}script:run()}", true},
      {"#{password}{script:run()}", true},
      // Hidden in a tag that stripping drops, for the nested evaluation that does not strip.
      {"#{a:<#{script:run()}>}", true},
      {"JavaScript: #{date:YYYY} <b>script:</b>", false},
      {"#{date:HH}:#{date:mm} #{scripts} {script: 1}", false},
      {"#{clipboard}", false},
      {"#{random:#happy|#sad} #{password:12} {script}", false},
  };
  for (const Case& c : cases) {
    const bool flagged = snippets::holds_executable_variable(c.text);
    EXPECT_EQ(flagged, c.flagged) << c.text;
    if (scripts_run_by_evaluator(c.text) > 0) EXPECT_TRUE(flagged) << c.text;
  }
}

}  // namespace
}  // namespace tavrelo::variable
