#include <gtest/gtest.h>

#include "script_test_support.h"

namespace tavrelo::variable::script::tests {
namespace {

class Limits : public ::testing::TestWithParam<ScriptCase> {};

// Each runaway script must stop with its limit's message, not run on, crash or exhaust memory.
TEST_P(Limits, StopRunawayScript) {
  auto run = run_with(GetParam().source);
  ASSERT_FALSE(run.ok()) << "gave: " << run->text;
  EXPECT_NE(run.error_text().find(GetParam().expected), std::string::npos) << run.error_text();
}

INSTANTIATE_TEST_SUITE_P(Product, Limits, ::testing::Values(
    ScriptCase{"loop {}", "Too many operations (limit 5000) (line 1, position 1)"},
    ScriptCase{"while true { }", "Too many operations (limit 5000)"},
    ScriptCase{"let i = 0; loop { i += 1; }", "Too many operations (limit 5000)"},
    ScriptCase{"for i in 0..9223372036854775807 { }", "Too many operations (limit 5000)"},
    ScriptCase{"fn f(n) { f(n + 1) } f(0)", "Too many nested function calls (limit 64)"},
    ScriptCase{"fn a(n) { b(n) } fn b(n) { a(n) } a(1)", "Too many nested function calls (limit 64)"},
    ScriptCase{"fn f() { this.f() } 1.f()", "Too many nested function calls (limit 64)"},
    ScriptCase{"let s = \"x\"; loop { s += s; }", "String is too long (limit 65536 bytes)"},
    ScriptCase{"let s = \"ab\"; loop { s = s + s; }", "String is too long (limit 65536 bytes)"},
    ScriptCase{"let s = \"ab\"; loop { s = `${s}${s}`; }", "String is too long (limit 65536 bytes)"},
    ScriptCase{"let s = \"\"; s.pad(65537, 'x');", "String is too long (limit 65536 bytes)"},
    ScriptCase{"let s = \"\"; s.pad(9223372036854775807, \"ab\");", "String is too long"},
    ScriptCase{"let s = \"a\"; s.pad(40000, 'a'); s.replace(\"a\", \"aa\");", "String is too long"},
    ScriptCase{"let s = \"a\"; s.pad(40000, 'a'); let t = [s, s];", "String is too long"},
    ScriptCase{"let s = \"a\"; s.pad(40000, 'a'); let a = [s]; a.push(s);", "String is too long"},
    ScriptCase{"let s = \"a\"; s.pad(40000, 'a'); let m = #{a: s}; m.b = s;", "String is too long"},
    ScriptCase{"let s = \"a\"; s.pad(40000, 'a'); [s, s].join(\"\")", "String is too long"},
    ScriptCase{"let a = [1]; loop { a += a; }", "Array is too large (limit 10000 elements)"},
    ScriptCase{"let a = [[1]]; loop { a = [a, a]; }", "Array is too large (limit 10000 elements)"},
    ScriptCase{"let s = \"ab\"; s.pad(20000, 'x'); s.chars()", "Array is too large (limit 10000 elements)"},
    ScriptCase{"let a = []; loop { a = [a]; }", "Value is nested too deeply (limit 64 levels)"},
    ScriptCase{"let m = #{}; loop { m = #{m: m}; }", "Value is nested too deeply (limit 64 levels)"},
    ScriptCase{"let a = [1]; loop { a[0] = [a[0]]; }", "Value is nested too deeply (limit 64 levels)"},
    ScriptCase{"let s = \"x\"; s.pad(60000, 'x'); loop { s.contains(\"y\"); }", "Too many operations"},
    ScriptCase{"try { loop {} } catch { \"caught\" }", "Too many operations"},
    ScriptCase{"fn f() { f() } try { f() } catch (e) { e }", "Too many nested function calls"},
    ScriptCase{"[1, 2, 3].map(|x| { loop {} })", "Too many operations"}));

TEST(Limits, CallDepthLimitAllowsExactlyItsDepth) {
  const std::string countdown = "fn down(n) { if n == 0 { 0 } else { 1 + down(n - 1) } } ";
  EXPECT_EQ(outcome(countdown + "down(63)"), "63");  // 64 calls
  EXPECT_NE(outcome(countdown + "down(64)").find("Too many nested function calls"), std::string::npos);
}

TEST(Limits, VariablesLimitCountsOneScope) {
  auto declarations = [](int count) {
    std::string lets;
    for (int i = 0; i < count; ++i) lets += "let v" + std::to_string(i) + " = " + std::to_string(i) + "; ";
    return lets;
  };
  const std::string lets = declarations(256);
  EXPECT_EQ(outcome(lets + "v255"), "255");
  EXPECT_EQ(outcome(lets + "let extra = 1;"), "error: Too many variables (limit 256) (line 1, position " +
                                                  std::to_string(lets.size() + 1) + ")");
  // A block's variables end with it, so a loop declaring one never accumulates them.
  EXPECT_EQ(outcome(declarations(254) + "for i in 0..300 { let inner = i; } 1"), "1");
  // Each function call has a scope of its own.
  EXPECT_EQ(outcome("fn f(n) { let a = n; let b = a; if n > 0 { f(n - 1) } else { b } } f(60)"), "0");
}

TEST(Limits, StringLimitAllowsExactlyItsSize) {
  EXPECT_EQ(outcome("let s = \"\"; s.pad(65536, 'x'); s.len()"), "65536");
  EXPECT_NE(outcome("let s = \"\"; s.pad(65536, 'x'); s += \"y\";").find("String is too long"), std::string::npos);
}

TEST(Limits, DeepNestingIsACompileErrorNotACrash) {
  const std::string parentheses = std::string(100'000, '(') + "1" + std::string(100'000, ')');
  const std::string arrays = std::string(100'000, '[') + std::string(100'000, ']');
  const std::string negations = std::string(100'000, '-') + "1";
  const std::string blocks(50'000, '{');
  std::string sum = "0";
  std::string methods = "\"x\"";
  std::string else_ifs = "let a = 1; if a == 0 { 0 }";
  for (int i = 0; i < 50'000; ++i) {
    sum += " + 1";
    methods += ".len()";
    else_ifs += " else if a == 0 { 0 }";
  }
  for (const auto& source : {parentheses, arrays, negations, blocks, sum, methods, else_ifs}) {
    EXPECT_NE(outcome(source).find("Expression is nested too deeply"), std::string::npos);
  }
  const std::string shallow = std::string(30, '(') + "1" + std::string(30, ')');
  EXPECT_EQ(outcome(shallow), "1");
}

// The deepest a script can go: every call as deep as a function body may nest, at every level
// of calls. It must finish without exhausting the stack (this matters most under sanitizers).
TEST(Limits, DeepestAllowedNestingRuns) {
  const ScriptLimits limits{.max_operations = 1'000'000};
  auto recursion = [](int levels) {
    std::string body = "f(n - 1)";
    for (int i = 0; i < levels; ++i) body = "1 + (" + body + ")";
    return "fn f(n) { if n == 0 { 0 } else { " + body + " } } f(63)";
  };
  int deepest = 0;
  while (outcome(recursion(deepest + 1), limits).find("nested too deeply") == std::string::npos) ++deepest;
  ASSERT_GT(deepest, 5);
  EXPECT_EQ(outcome(recursion(deepest), limits), std::to_string(63 * deepest));
}

TEST(Limits, OperationsCountStatementsAndExpressions) {
  ScriptLimits limits;
  limits.max_operations = 10;
  EXPECT_EQ(outcome("1 + 2", limits), "3");
  EXPECT_NE(outcome("let a = 1; let b = 2; let c = 3; let d = 4; let e = 5; a + b + c", limits)
                .find("Too many operations (limit 10)"),
            std::string::npos);
}

TEST(Limits, OtherLimitsAreConfigurable) {
  ScriptLimits limits;
  limits.max_map_size = 3;
  limits.max_array_size = 3;
  limits.max_call_depth = 2;
  limits.max_variables = 2;
  EXPECT_EQ(outcome("#{a: 1, b: 2, c: 3}.len()", limits), "3");
  EXPECT_NE(outcome("let m = #{a: 1, b: 2, c: 3}; m.d = 4;", limits).find("Map is too large (limit 3 entries)"),
            std::string::npos);
  EXPECT_NE(outcome("[1, 2, [3]]", limits).find("Array is too large (limit 3 elements)"), std::string::npos);
  EXPECT_NE(outcome("fn f(n) { if n > 0 { f(n - 1) } } f(2)", limits).find("Too many nested function calls (limit 2)"),
            std::string::npos);
  EXPECT_NE(outcome("let a = 1; let b = 2; let c = 3;", limits).find("Too many variables (limit 2)"),
            std::string::npos);
}

TEST(Limits, PrintedOutputStaysWithinTheStringLimit) {
  ScriptLimits limits;
  limits.max_string_size = 16;
  auto run = run_with("for i in 0..100 { print(\"abcd\"); } \"done\"", limits);
  ASSERT_TRUE(run.ok()) << run.error_text();
  EXPECT_EQ(run->text, "done");
  EXPECT_EQ(run->output, "abcd\nabcd\nabcd\n");
}

}  // namespace
}  // namespace tavrelo::variable::script::tests
