#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "clipboard/capture/capture_policy.h"
#include "clipboard/history/content_hash.h"
#include "clipboard/history/history_store.h"
#include "clipboard/links/link_cleaner.h"
#include "database/blur_list.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "sensitive_detector/detector.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard::bench {
namespace {

constexpr std::int64_t kHistorySize = 100'000;

// A started storage core whose clipboard history already holds 100,000 entries of the last days.
class FilledHistory {
 public:
  FilledHistory() {
    std::random_device entropy;
    folder_ = std::filesystem::temp_directory_path() / ("tavrelo-bench-" + std::to_string(entropy()));
    (void)database::initialize_storage(folder_ / "data");
    (void)database::shared_connection().with_connection([](database::Connection& connection) -> Status {
      return database::in_transaction(connection, [&]() -> Status {
        TAVRELO_ASSIGN_OR_RETURN(auto insert,
                                 connection.prepare("INSERT INTO clipboard_history (content, content_type, "
                                                    "created_at, content_hash) VALUES (?1, 'Text', ?2, ?3)"));
        const auto now = process_clock().now();
        for (std::int64_t i = 0; i < kHistorySize; ++i) {
          const std::string content =
              "history entry number " + std::to_string(i) + " with some ordinary words";
          TAVRELO_TRY(insert.bind_text(1, content));
          TAVRELO_TRY(insert.bind_text(2, format_rfc3339(now - std::chrono::seconds(kHistorySize - i))));
          TAVRELO_TRY(insert.bind_text(3, clipboard_content_hash(content, "Text")));
          TAVRELO_TRY(insert.run());
          insert.reset();
        }
        return {};
      });
    });
  }
  ~FilledHistory() {
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
    database::load_blurred_items();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

const std::string kCopiedText =
    "Meeting notes: the release moves to Thursday; please review the checklist and update the tracker "
    "before noon. Contact the team lead for questions about the rollout plan.";

// A new text: hash, de-duplication lookup, insert, statistics, retention.
void BM_StoreNewEntry(benchmark::State& state) {
  FilledHistory history;
  std::int64_t n = 0;
  for (auto _ : state) {
    auto id = add_clipboard_entry({kCopiedText + " #" + std::to_string(n++), "Text", "notepad.exe",
                                   std::nullopt, std::nullopt, std::nullopt});
    benchmark::DoNotOptimize(id);
  }
}
BENCHMARK(BM_StoreNewEntry)->Unit(benchmark::kMillisecond);

// The same text again: the existing entry is bumped.
void BM_StoreDuplicateEntry(benchmark::State& state) {
  FilledHistory history;
  for (auto _ : state) {
    auto id =
        add_clipboard_entry({kCopiedText, "Text", "notepad.exe", std::nullopt, std::nullopt, std::nullopt});
    benchmark::DoNotOptimize(id);
  }
}
BENCHMARK(BM_StoreDuplicateEntry)->Unit(benchmark::kMillisecond);

// What the monitor does with a copied text after reading it: detector, classification, store.
void BM_CaptureText(benchmark::State& state) {
  FilledHistory history;
  std::int64_t n = 0;
  for (auto _ : state) {
    const std::string text = kCopiedText + " #" + std::to_string(n++);
    if (!sensitive_detector::is_sensitive_text(text)) {
      auto id = add_clipboard_entry({text, std::string(classify_clipboard_text(text)), "notepad.exe",
                                     std::nullopt, std::nullopt, std::nullopt});
      benchmark::DoNotOptimize(id);
    }
  }
}
BENCHMARK(BM_CaptureText)->Unit(benchmark::kMillisecond);

void BM_SensitiveDetector(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sensitive_detector::is_sensitive_text(kCopiedText));
}
BENCHMARK(BM_SensitiveDetector)->Unit(benchmark::kMicrosecond);

void BM_CleanTrackingParams(benchmark::State& state) {
  const std::string link =
      "https://www.example.com/articles/2026/clipboard?id=42&utm_source=news&utm_medium=mail&ref=x#top";
  for (auto _ : state) benchmark::DoNotOptimize(clean_tracking_params(link));
}
BENCHMARK(BM_CleanTrackingParams)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::clipboard::bench
