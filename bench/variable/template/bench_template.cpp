#include <benchmark/benchmark.h>

#include <string>

#include "variable/template/evaluator.h"

namespace tavrelo::variable {
namespace {

// About 2 KB of prose with 20 variables of the kinds a typical snippet uses (no script, no
// network).
std::string two_kilobyte_template() {
  const std::string prose =
      "Thank you for reaching out to our support team. We have looked into the matter you raised ";
  const char* variables[] = {
      "#{clipboard}",   "#{selection}",           "#{date}",        "#{time}",    "#{password}",
      "#{password:24}", "#{random:yes|no|maybe}", "#{snippet:sig}", "#{date:%A}", "#{unknown}"};
  std::string text;
  for (int i = 0; i < 20; ++i) text += prose.substr(0, 90) + variables[i % 10] + " ";
  text += "#{cursor}";
  while (text.size() < 2048) text += "padding text. ";
  return text;
}

void BM_EvaluateTwoKilobyteTemplate(benchmark::State& state) {
  TemplateServices services;
  services.find_snippet_text = [](std::string_view) {
    return std::optional<std::string>("Best regards, Ann");
  };
  services.read_preference = [](std::string_view) { return std::optional<std::string>(); };
  const TemplateEvaluator evaluator(services);
  const std::string text = two_kilobyte_template();
  const CaptureContext capture{"copied text", std::nullopt};
  for (auto _ : state) {
    auto result = evaluator.evaluate_variables(text, capture);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EvaluateTwoKilobyteTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::variable
