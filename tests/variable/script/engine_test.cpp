#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "script_test_support.h"

namespace tavrelo::variable::script::tests {
namespace {

TEST(ScriptVariable, GivesValueTextOrTheErrorForm) {
  const ScriptEngine engine(ScriptLimits{}, fixed_host());
  EXPECT_EQ(evaluate_script_variable(engine, "1 + 2"), "3");
  EXPECT_EQ(evaluate_script_variable(engine, "let x = 2; x * 1.5"), "3.0");
  EXPECT_EQ(evaluate_script_variable(engine, "[1, \"two\"]"), "[1, \"two\"]");
  EXPECT_EQ(evaluate_script_variable(engine, ""), "");
  EXPECT_EQ(evaluate_script_variable(engine, "1 +"),
            "[Script Error: Expected an expression but found the end of the script (line 1, position 4)]");
  EXPECT_EQ(evaluate_script_variable(engine, "loop {}"),
            "[Script Error: Too many operations (limit 5000) (line 1, position 1)]");
}

TEST(ScriptVariable, RunsShareNoVariables) {
  const ScriptEngine engine(ScriptLimits{}, fixed_host());
  EXPECT_EQ(evaluate_script_variable(engine, "let secret = 42; secret"), "42");
  EXPECT_EQ(evaluate_script_variable(engine, "secret"),
            "[Script Error: Variable not found: secret (line 1, position 1)]");
}

TEST(ScriptVariable, PrintAndDebugAreCapturedNotReturned) {
  auto run = run_with("print(\"hello\"); debug(\"hello\"); print([1]); debug('c'); \"value\"");
  ASSERT_TRUE(run.ok()) << run.error_text();
  EXPECT_EQ(run->text, "value");
  EXPECT_EQ(run->output, "hello\n\"hello\"\n[1]\n'c'\n");
}

TEST(ScriptVariable, RunScriptAppliesTheGivenLimits) {
  EXPECT_EQ(run_script("`${1 + 1}`", ScriptLimits{}).value_or("failed"), "2");
  ScriptLimits tight;
  tight.max_string_size = 4;
  auto run = run_script("\"abcde\"", tight);
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error_text(), "String is too long (limit 4 bytes) (line 1, position 1)");
}

// The process-wide engine is built once, with the host set before its first use.
TEST(ScriptVariable, SharedEngineIsBuiltOnceWithTheHostSetBefore) {
  ScriptHost host = fixed_host();
  host.read_clipboard = [] { return std::string("shared clipboard"); };
  ASSERT_TRUE(set_script_host(host).ok()) << "the shared engine was used before this test";
  EXPECT_EQ(evaluate_script_variable("get_clipboard()"), "shared clipboard");
  EXPECT_EQ(&shared_script_engine(), &shared_script_engine());
  EXPECT_EQ(shared_script_engine().limits().max_operations, 5000u);
  EXPECT_FALSE(set_script_host(fixed_host()).ok());
  EXPECT_EQ(evaluate_script_variable("get_clipboard()"), "shared clipboard");
}

TEST(ScriptVariable, ConcurrentRunsOnOneEngineStayApart) {
  const ScriptEngine engine(ScriptLimits{}, fixed_host());
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const std::string source = "let own = " + std::to_string(t * 1000 + i) + "; let a = []; "
                                   "for j in 0..10 { a.push(own); } a.reduce(|s, x| s + x, 0)";
        if (evaluate_script_variable(engine, source) != std::to_string((t * 1000 + i) * 10)) ++mismatches[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tavrelo::variable::script::tests
