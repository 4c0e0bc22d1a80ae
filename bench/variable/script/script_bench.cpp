#include <benchmark/benchmark.h>

#include "variable/script/script_engine.h"

namespace {

using tavrelo::variable::script::ScriptEngine;
using tavrelo::variable::script::ScriptHost;
using tavrelo::variable::script::ScriptLimits;

// Compiling and running a 1,000-iteration loop, within the product's operations limit.
void BM_LoopOfThousandIterations(benchmark::State& state) {
  const ScriptEngine engine(ScriptLimits{}, ScriptHost{});
  for (auto _ : state) {
    auto run = engine.run("let sum = 0; for i in 0..1000 { sum += i; } sum");
    if (!run || run->text != "499500") state.SkipWithError("the loop did not give 499500");
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(BM_LoopOfThousandIterations)->Unit(benchmark::kMicrosecond);

// A loop with more work per step (a function call, a string method, an array push); it needs
// more operations than the product allows, so it runs with a raised limit.
void BM_LoopWithCallsAndStrings(benchmark::State& state) {
  ScriptLimits limits;
  limits.max_operations = 1'000'000;
  const ScriptEngine engine(limits, ScriptHost{});
  const char* source = R"(
    fn label(n) { if n % 3 == 0 { "fizz" } else { n.to_string() } }
    let parts = [];
    for i in 0..1000 { let text = label(i); if text.len() > 3 { parts.push(text); } }
    parts.len()
  )";
  for (auto _ : state) {
    auto run = engine.run(source);
    if (!run || run->text != "334") state.SkipWithError("the loop did not give 334");
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(BM_LoopWithCallsAndStrings)->Unit(benchmark::kMicrosecond);

// The usual snippet: a short expression, compiled and run at each expansion.
void BM_ShortExpression(benchmark::State& state) {
  const ScriptEngine engine(ScriptLimits{}, ScriptHost{});
  for (auto _ : state) {
    auto run = engine.run("let name = \"world\"; `Hello, ${name.to_upper()}!`");
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(BM_ShortExpression)->Unit(benchmark::kMicrosecond);

}  // namespace
