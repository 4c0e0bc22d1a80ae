#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "database/blur_list.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "speech/dictionary/apply_dictionary.h"
#include "speech/dictionary/learned_candidates.h"
#include "speech/history/speech_history_store.h"
#include "speech/statistics/speech_statistics.h"
#include "speech/text/characters.h"

// The dictionary's replacements and the alignment of a dictation against its final text (both
// run on every dictation), and the speech page's history search and statistics over a large history.
namespace tavrelo::speech::bench {
namespace {

constexpr std::int64_t kHistoryRows = 100'000;

std::vector<std::string> vocabulary() {
  return {"meeting", "project", "tavrelo", "kubernetes", "deploy", "review", "budget", "schedule", "client",
          "design",  "release", "sprint",  "backlog",    "server", "github", "update", "report",   "launch"};
}

std::string words_text(std::size_t count, std::uint32_t seed) {
  const auto words = vocabulary();
  std::mt19937 random(seed);
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (!text.empty()) text.push_back(' ');
    text += words[random() % words.size()];
    if (random() % 7 == 0) text += ",";
  }
  return text;
}

// 500 heard forms, a few of which occur in the text.
std::vector<DictionaryPair> dictionary_pairs() {
  std::vector<DictionaryPair> pairs;
  for (int i = 0; i < 490; ++i)
    pairs.push_back({"term" + std::to_string(i) + " spoken", "Term " + std::to_string(i)});
  for (const std::string& word : vocabulary()) {
    if (pairs.size() == 500) break;
    pairs.push_back({word, word + "!"});
  }
  return pairs;
}

void BM_ApplyDictionary500PairsOver300Words(benchmark::State& state) {
  const std::string text = words_text(300, 7);
  const std::vector<DictionaryPair> pairs = dictionary_pairs();
  for (auto _ : state) {
    AppliedDictionary applied = apply_dictionary(text, pairs);
    benchmark::DoNotOptimize(applied);
  }
}
BENCHMARK(BM_ApplyDictionary500PairsOver300Words)->Unit(benchmark::kMillisecond);

// Two 300-word texts that differ in every tenth word: the overlap gate and the alignment.
void BM_AlignTwo300WordTexts(benchmark::State& state) {
  const std::vector<std::string> heard = clean_words(words_text(300, 11));
  std::vector<std::string> typed = heard;
  for (std::size_t i = 0; i < typed.size(); i += 10) typed[i] += "s";
  for (auto _ : state) {
    WordOverlap overlap = word_overlap(heard, typed);
    std::vector<LearnedCandidate> candidates = alignment_candidates(heard, typed);
    benchmark::DoNotOptimize(overlap);
    benchmark::DoNotOptimize(candidates);
  }
}
BENCHMARK(BM_AlignTwo300WordTexts)->Unit(benchmark::kMillisecond);

// A started storage whose history holds 100,000 rows over the last year.
class LargeHistory {
 public:
  LargeHistory() {
    std::random_device entropy;
    folder_ = std::filesystem::temp_directory_path() / ("tavrelo-speech-bench-" + std::to_string(entropy()));
    (void)database::initialize_storage(folder_ / "data");
    (void)database::shared_connection().with_connection([](database::Connection& connection) -> Status {
      return database::in_transaction(connection, [&]() -> Status { return seed(connection); });
    });
  }
  ~LargeHistory() {
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
    database::load_blurred_items();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  static Status seed(database::Connection& connection) {
    TAVRELO_ASSIGN_OR_RETURN(
        database::Statement insert,
        connection.prepare(
            "INSERT INTO speech_history (entry_type, transcription_text, result_text, duration_ms, "
            "word_count, wpm, category, timestamp, saved) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0)"));
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    const char* types[] = {"dictation", "dictation", "translate", "ask_anything", "tts"};
    const char* categories[] = {"Email", "Chat", "Code", "Docs", "Other"};
    std::mt19937 random(3);
    for (std::int64_t row = 0; row < kHistoryRows; ++row) {
      const std::string heard = words_text(12, static_cast<std::uint32_t>(row));
      TAVRELO_TRY(insert.bind_text(1, types[row % 5]));
      TAVRELO_TRY(insert.bind_text(2, heard));
      TAVRELO_TRY(insert.bind_text(3, heard + "."));
      TAVRELO_TRY(insert.bind_int64(4, 3000 + static_cast<std::int64_t>(random() % 20'000)));
      TAVRELO_TRY(insert.bind_int64(5, 12));
      TAVRELO_TRY(insert.bind_double(6, 60.0 + random() % 120));
      TAVRELO_TRY(insert.bind_text(7, categories[row % 5]));
      TAVRELO_TRY(insert.bind_int64(8, now - row * 315'000));  // one row every 5¼ minutes, a year in all
      TAVRELO_TRY(insert.run());
      insert.reset();
    }
    return {};
  }

  std::filesystem::path folder_;
};

void BM_SearchHistoryOf100kRows(benchmark::State& state) {
  LargeHistory history;
  SpeechHistoryQuery query;
  query.search = "kubernetes deploy";
  for (auto _ : state) {
    auto page = get_speech_history(query);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_SearchHistoryOf100kRows)->Unit(benchmark::kMillisecond);

// The whole computation holds the shared connection: its time is how long the lock is held.
void BM_StatisticsAllOver100kRows(benchmark::State& state) {
  LargeHistory history;
  for (auto _ : state) {
    auto statistics = compute_speech_statistics("all");
    benchmark::DoNotOptimize(statistics);
  }
}
BENCHMARK(BM_StatisticsAllOver100kRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::speech::bench
