#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/tokenizer/rank_file.h"
#include "core/tokenizer/token_counter.h"

namespace tavrelo::tokenizer {
namespace {

constexpr std::string_view kParagraph =
    "When the afternoon light came through the workshop windows, the old clockmaker set down his "
    "tools and looked at the row of unfinished movements on the bench. Each one had taken weeks: "
    "the wheels cut by hand, the pivots polished until they shone, the springs wound and tested "
    "again and again. Visitors often asked him why he didn't simply buy the parts from a factory, "
    "as everyone else did. He would smile and say that a machine could make a wheel, but it could "
    "not decide which wheel was good enough.\n\n"
    "His apprentice, a patient young woman from the next village, had learned to listen for the "
    "faint irregularities in a ticking escapement. She kept a notebook of every repair: the date, "
    "the owner's name, what had failed, and how long it took to put right. In three years she had "
    "filled 212 pages, and she could tell, from a glance at the wear on a pallet fork, whether a "
    "clock had spent its life in a cold hallway or beside a warm kitchen stove.\n\n"
    "\"Precision isn't about perfection,\" he told her once. \"It's about knowing exactly how far "
    "from perfect you are, and whether that matters.\" She wrote that down too.\n\n";

// About ten kilobytes of English prose.
std::string english_text() {
  std::string text;
  while (text.size() < 10 * 1024) text += kParagraph;
  text.resize(10 * 1024);
  return text;
}

void BM_CountTokensEnglish10KB(benchmark::State& state) {
  const std::string text = english_text();
  const Result<std::size_t> warm_up = count_tokens(text);  // loads the shared encoder
  if (!warm_up) {
    state.SkipWithError(warm_up.error_text().c_str());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(count_tokens(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["tokens"] = static_cast<double>(*warm_up);
}
BENCHMARK(BM_CountTokensEnglish10KB)->Unit(benchmark::kMicrosecond);

void BM_LoadCl100kVocabulary(benchmark::State& state) {
  const auto path = default_cl100k_rank_file_path();
  for (auto _ : state) {
    const auto encoder = Encoder::load_cl100k(path);
    if (!encoder) {
      state.SkipWithError(encoder.error_text().c_str());
      return;
    }
  }
}
BENCHMARK(BM_LoadCl100kVocabulary)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tavrelo::tokenizer
