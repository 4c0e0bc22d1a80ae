#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backup/backup_creation.h"
#include "backup/backup_documents.h"
#include "backup/backup_listing.h"
#include "backup/backup_restore.h"
#include "backup/library_replacement.h"
#include "bench/support/snippet_library.h"
#include "database/preference_store.h"
#include "snippets/group_store.h"
#include "snippets/snippet_store.h"

namespace tavrelo::backup::bench {
namespace {

namespace fs = std::filesystem;
using snippets::bench::BenchDataFolder;

constexpr int kSnippets = 10'000;
constexpr int kPreferences = 2'000;
constexpr int kAttachments = 200;
constexpr std::size_t kAttachmentBytes = 250 * 1024;  // 200 files, 50 MB

// A library of the size the figures are given for: snippets (every 50th with a file), preferences
// and 50 MB of attachment files of mixed compressibility.
BackupPlaces seed_large_library() {
  snippets::bench::seed_snippet_library(kSnippets, [](int i, snippets::Snippet& snippet) {
    if (i % 50 == 0) snippet.file_path = "file.bin";
  });
  std::vector<database::PreferencePair> preferences;
  for (int i = 0; i < kPreferences; ++i)
    preferences.emplace_back("bench_pref_" + std::to_string(i), "value " + std::to_string(i * 7919));
  (void)database::restore_preferences(preferences);
  BackupPlaces places = backup_places(nullptr);
  std::string bytes(kAttachmentBytes, '\0');
  std::uint32_t state = 2463534242u;
  for (int file = 0; file < kAttachments; ++file) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      bytes[i] = static_cast<char>(i % 4 == 0 ? state : 'a' + i % 7);
    }
    const fs::path folder = *places.attachments / ("uuid-" + std::to_string(file));
    fs::create_directories(folder);
    std::ofstream(folder / "file.bin", std::ios::binary) << bytes;
  }
  return places;
}

void BM_CreateBackupArchive(benchmark::State& state) {
  BenchDataFolder folder("tavrelo_bench_backup_create");
  const BackupPlaces places = seed_large_library();
  for (auto _ : state) {
    auto info = create_backup_archive(places);
    if (!info.ok()) state.SkipWithError(info.error_text().c_str());
    benchmark::DoNotOptimize(info);
  }
}
BENCHMARK(BM_CreateBackupArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContentHash(benchmark::State& state) {
  BenchDataFolder folder("tavrelo_bench_backup_hash");
  (void)seed_large_library();
  const auto snippets = services::get_all_snippets().value();
  const auto groups = services::list_groups().value();
  const auto preferences = read_stored_preference_rows().value();
  for (auto _ : state) benchmark::DoNotOptimize(compute_backup_hash(snippets, groups, preferences));
}
BENCHMARK(BM_ContentHash)->Unit(benchmark::kMillisecond);

void BM_RestoreVerifiedArchive(benchmark::State& state) {
  BenchDataFolder folder("tavrelo_bench_backup_restore");
  const BackupPlaces places = seed_large_library();
  const auto info = create_backup_archive(places);
  if (!info.ok()) return state.SkipWithError(info.error_text().c_str());
  for (auto _ : state) {
    auto counts = restore_backup_zip(places.backups / info->filename, places.attachments);
    // The archive also holds the starter snippets of the fresh library.
    if (!counts.ok() || counts->snippets != static_cast<std::int64_t>(info->snippet_count))
      state.SkipWithError("restore failed");
  }
}
BENCHMARK(BM_RestoreVerifiedArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListFiftyBackups(benchmark::State& state) {
  BenchDataFolder folder("tavrelo_bench_backup_list");
  snippets::bench::seed_snippet_library(1'000, [](int, snippets::Snippet&) {});
  const BackupPlaces places = backup_places(nullptr);
  const auto info = create_backup_archive(places);
  if (!info.ok()) return state.SkipWithError(info.error_text().c_str());
  for (int i = 0; i < 50; ++i)
    fs::copy_file(places.backups / info->filename,
                  places.backups / ("backup_copy_" + std::to_string(i) + ".zip"));
  for (auto _ : state) {
    auto listed = list_backups_in(places.backups);
    if (listed.size() != 51) state.SkipWithError("listing incomplete");
    benchmark::DoNotOptimize(listed);
  }
}
BENCHMARK(BM_ListFiftyBackups)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::backup::bench
