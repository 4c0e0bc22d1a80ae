#include <benchmark/benchmark.h>

#include <string>

#include "sensitive_detector/detector.h"
#include "sensitive_detector/masking.h"

namespace tavrelo::sensitive_detector {
namespace {

constexpr std::size_t kTextBytes = 52 * 1024;

// About 52 KB of phone numbers, one per line: the same number again and again, or each different.
std::string phone_numbers(bool repeated) {
  std::string text;
  for (int i = 0; text.size() < kTextBytes; ++i) {
    const std::string digits = std::to_string(1000 + i % 9000);
    text += repeated ? std::string("0812-3456-7890") : "0813-" + digits + "-" + digits;
    text += '\n';
  }
  return text;
}

// A snippet or prompt made of findings: masking must stay in proportion to the text.
void BM_MaskPhoneNumbers(benchmark::State& state) {
  const std::string text = phone_numbers(state.range(0) == 1);
  for (auto _ : state) benchmark::DoNotOptimize(mask_sensitive_text(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel(state.range(0) == 1 ? "one number repeated" : "distinct numbers");
}
BENCHMARK(BM_MaskPhoneNumbers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The detector's verdict on the same text, as a snippet save asks it.
void BM_DetectPhoneNumbers(benchmark::State& state) {
  const std::string text = phone_numbers(false);
  for (auto _ : state) benchmark::DoNotOptimize(is_sensitive_text(text));
}
BENCHMARK(BM_DetectPhoneNumbers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::sensitive_detector
