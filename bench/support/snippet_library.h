#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "snippet_engine/types/snippet.h"

namespace tavrelo::snippets::bench {

// A fresh data folder with the storage started on it; at the end the shared connection is closed
// and the folder removed with everything in it.
class BenchDataFolder {
 public:
  explicit BenchDataFolder(std::string_view prefix);
  ~BenchDataFolder();
  BenchDataFolder(const BenchDataFolder&) = delete;
  BenchDataFolder& operator=(const BenchDataFolder&) = delete;

  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// Stores `count` snippets "Snippet i" (keyword "kwi"), every 50th a favourite and every 10th
// disabled, each after `shape` gave it what a benchmark needs; then checkpoints the write-ahead
// log, as a library of this size long has been.
void seed_snippet_library(int count, const std::function<void(int, Snippet&)>& shape);

}  // namespace tavrelo::snippets::bench
