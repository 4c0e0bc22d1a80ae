#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "trigger/prepared_snippets.h"
#include "utils/result.h"

namespace tavrelo::trigger {

// Where the prepared sets come from.
struct SnippetSources {
  // The trigger snapshot, read from the database when the cache holds none for its generation.
  std::function<services::TriggerSnapshotHandle()> snapshot;
  // The cache's generation: a set made for an older one is outdated.
  std::function<std::uint64_t()> generation;
  std::function<Result<std::unordered_map<std::string, std::string>>()> group_names;
};

// Keeps the prepared snippet set current on a thread of its own, "trigger-snapshot", so that the
// trigger worker never reads the library or indexes it between two keys: with the worker busy
// for a rebuild, a keyword completed meanwhile would be skipped with the dropped snapshots.
class SnippetPreparer {
 public:
  explicit SnippetPreparer(SnippetSources sources);
  // Ends the builder thread after the set it is making.
  ~SnippetPreparer();
  SnippetPreparer(const SnippetPreparer&) = delete;
  SnippetPreparer& operator=(const SnippetPreparer&) = delete;

  // Starts the builder, which makes the first set at once. Without a builder (not started, or its
  // thread could not start) `current` makes the sets itself.
  void start();
  // The newest set. An outdated one keeps serving while the builder makes its successor; before
  // the first set exists this waits for it, so no key typed right after start-up goes unmatched.
  PreparedSnippetsHandle current();

 private:
  PreparedSnippetsHandle build() const;
  bool outdated(const PreparedSnippets& prepared) const;
  void run();

  SnippetSources sources_;
  std::mutex mutex_;
  std::condition_variable changed_;
  PreparedSnippetsHandle current_;
  bool building_wanted_ = false;
  std::optional<std::uint64_t> building_for_;  // the generation the running build read
  bool stopping_ = false;
  bool builder_running_ = false;
  std::thread builder_;
};

}  // namespace tavrelo::trigger
