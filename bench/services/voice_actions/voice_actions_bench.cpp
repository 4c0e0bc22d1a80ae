#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "database/blur_list.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "services/voice_actions/transcript_cleaning.h"
#include "speech/dictionary/dictionary_store.h"
#include "speech/refinement/transcript_cleanup.h"

// The first layer of a dictation, which runs before every refinement: best alternatives, voice
// commands, the stored dictionary with its hit counts, the dictionary prompt, fillers out.
namespace tavrelo::voice_actions::bench {
namespace {

const char* const kWords[] = {"um",      "meeting", "project",   "comma",  "kubernetes", "deploy",  "review",
                              "uh",      "budget",  "titik",     "client", "design",     "release", "sprint",
                              "backlog", "server",  "full stop", "update", "report",     "launch"};

std::string spoken_text(std::size_t words) {
  std::mt19937 random(5);
  std::string text;
  for (std::size_t i = 0; i < words; ++i) {
    if (!text.empty()) text.push_back(' ');
    text += kWords[random() % std::size(kWords)];
  }
  return text;
}

// A started storage whose dictionary holds 200 pairs, two of them heard in the text.
class DictionaryOf200 {
 public:
  DictionaryOf200() {
    std::random_device entropy;
    folder_ = std::filesystem::temp_directory_path() / ("tavrelo-voice-bench-" + std::to_string(entropy()));
    (void)database::initialize_storage(folder_ / "data");
    for (int i = 0; i < 198; ++i)
      (void)speech::upsert_dictionary_entry("term" + std::to_string(i), "Term " + std::to_string(i), false,
                                            1.0, std::nullopt);
    (void)speech::upsert_dictionary_entry("kubernetes", "Kubernetes", false, 1.0, std::nullopt);
    (void)speech::upsert_dictionary_entry("backlog", "Backlog", false, 1.0, std::nullopt);
  }
  ~DictionaryOf200() {
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
    database::load_blurred_items();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

void BM_LayerOne300Words200Pairs(benchmark::State& state) {
  DictionaryOf200 dictionary;
  const std::string raw = spoken_text(300);
  for (auto _ : state) {
    CleanedTranscript cleaned = clean_transcript(raw, {});
    std::string layer_one = speech::remove_filler_words(cleaned.corrected);
    benchmark::DoNotOptimize(layer_one);
  }
}
BENCHMARK(BM_LayerOne300Words200Pairs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::voice_actions::bench
