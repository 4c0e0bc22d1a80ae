#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "services/downloads/downloads_watcher.h"

namespace tavrelo::downloads::tests {

// What a watcher did: its rescans, the events it sent and the paths it offered for import.
class WatcherRecord {
 public:
  // Services that record into this; `rescan` runs before a rescan is counted and decides it.
  WatcherServices services(
      std::shared_ptr<platform::FileWatcher> watcher, std::shared_ptr<Clock> clock,
      std::filesystem::path folder, std::function<Status()> rescan = [] { return Status{}; }) {
    WatcherServices services;
    services.watcher = std::move(watcher);
    services.clock = std::move(clock);
    services.folder = [folder] { return std::optional<std::filesystem::path>(folder); };
    services.rescan = [this, rescan = std::move(rescan)] {
      Status status = rescan();
      std::lock_guard lock(mutex_);
      ++rescans_;
      return status;
    };
    services.emit = [this](std::string_view event) {
      std::lock_guard lock(mutex_);
      events_.emplace_back(event);
    };
    services.import_image = [this](const std::filesystem::path& path) {
      std::lock_guard lock(mutex_);
      offered_.push_back(path);
      return false;
    };
    return services;
  }

  int rescans() const {
    std::lock_guard lock(mutex_);
    return rescans_;
  }
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<std::filesystem::path> offered() const {
    std::lock_guard lock(mutex_);
    return offered_;
  }

 private:
  mutable std::mutex mutex_;
  int rescans_ = 0;
  std::vector<std::string> events_;
  std::vector<std::filesystem::path> offered_;
};

}  // namespace tavrelo::downloads::tests
