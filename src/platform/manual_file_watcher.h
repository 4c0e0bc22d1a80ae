#pragma once

#include <mutex>
#include <vector>

#include "platform/file_watch.h"

namespace tavrelo::platform {

// A watcher whose changes the caller delivers, for tests and benchmarks: each `watch` is recorded,
// and `deliver` hands a change to the sinks of the watches still alive.
class ManualFileWatcher final : public FileWatcher {
 public:
  Result<std::unique_ptr<FileWatch>> watch(const std::filesystem::path& folder, FileChangeSink sink) override;

  void deliver(const FileChange& change);
  // Watches created so far, and those not yet destroyed.
  std::size_t watches_created() const;
  std::size_t live_watches() const;
  std::vector<std::filesystem::path> watched_folders() const;

 private:
  struct Entry {
    std::filesystem::path folder;
    FileChangeSink sink;
    bool alive = true;
  };
  class Handle;

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace tavrelo::platform
