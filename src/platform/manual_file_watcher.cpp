#include "platform/manual_file_watcher.h"

#include <algorithm>

namespace tavrelo::platform {

class ManualFileWatcher::Handle final : public FileWatch {
 public:
  Handle(ManualFileWatcher& owner, std::shared_ptr<Entry> entry) : owner_(owner), entry_(std::move(entry)) {}
  ~Handle() override {
    std::lock_guard lock(owner_.mutex_);
    entry_->alive = false;
  }

 private:
  ManualFileWatcher& owner_;
  std::shared_ptr<Entry> entry_;
};

Result<std::unique_ptr<FileWatch>> ManualFileWatcher::watch(const std::filesystem::path& folder,
                                                            FileChangeSink sink) {
  auto entry = std::make_shared<Entry>(Entry{folder, std::move(sink)});
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
  return std::unique_ptr<FileWatch>(std::make_unique<Handle>(*this, std::move(entry)));
}

void ManualFileWatcher::deliver(const FileChange& change) {
  // Delivered under the lock, so that no sink runs once its watch has gone.
  std::lock_guard lock(mutex_);
  for (const auto& entry : entries_)
    if (entry->alive) entry->sink(change);
}

std::size_t ManualFileWatcher::watches_created() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::size_t ManualFileWatcher::live_watches() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return entry->alive; }));
}

std::vector<std::filesystem::path> ManualFileWatcher::watched_folders() const {
  std::lock_guard lock(mutex_);
  std::vector<std::filesystem::path> folders;
  for (const auto& entry : entries_) folders.push_back(entry->folder);
  return folders;
}

}  // namespace tavrelo::platform
