#include "trigger/snippet_preparer.h"

#include <system_error>
#include <utility>

#include "utils/log.h"
#include "utils/threads/thread_name.h"

namespace tavrelo::trigger {

namespace {
constexpr std::string_view kSnippetPreparerLogTarget = "tavrelo_lib::trigger::cache_manager";
}  // namespace

SnippetPreparer::SnippetPreparer(SnippetSources sources) : sources_(std::move(sources)) {}

SnippetPreparer::~SnippetPreparer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (builder_.joinable()) builder_.join();
}

void SnippetPreparer::start() {
  std::lock_guard lock(mutex_);
  if (builder_running_) return;
  building_wanted_ = true;
  try {
    builder_ = std::thread([this] {
      name_current_thread("trigger-snapshot");
      run();
    });
    builder_running_ = true;
  } catch (const std::system_error& error) {
    log::error(kSnippetPreparerLogTarget,
               std::string("[TRIGGER] Failed to start the snapshot builder: ") + error.what());
  }
}

PreparedSnippetsHandle SnippetPreparer::build() const {
  try {
    services::TriggerSnapshotHandle snapshot = sources_.snapshot();
    std::unordered_map<std::string, std::string> names;
    bool complete = true;
    if (sources_.group_names) {
      auto read = sources_.group_names();
      if (read) {
        names = std::move(read).value();
      } else {
        log::error(kSnippetPreparerLogTarget,
                   "Failed to load group names for the trigger snapshot e=" + read.error_text());
        complete = false;
      }
    }
    return std::make_shared<const PreparedSnippets>(std::move(snapshot), std::move(names), complete);
  } catch (const std::bad_alloc&) {
    return std::make_shared<const PreparedSnippets>(nullptr, std::unordered_map<std::string, std::string>{},
                                                    false);
  }
}

bool SnippetPreparer::outdated(const PreparedSnippets& prepared) const {
  return !prepared.complete || prepared.snapshot->generation != sources_.generation();
}

PreparedSnippetsHandle SnippetPreparer::current() {
  std::unique_lock lock(mutex_);
  if (!builder_running_) {
    if (current_ && !outdated(*current_)) return current_;
    lock.unlock();
    PreparedSnippetsHandle made = build();
    lock.lock();
    PreparedSnippetsHandle replaced = std::exchange(current_, made);
    lock.unlock();  // the replaced set is freed outside the lock
    return made;
  }
  if (current_ && !outdated(*current_)) return current_;
  // A build already reading this generation will do.
  if (!building_wanted_ && building_for_ != sources_.generation()) {
    building_wanted_ = true;
    changed_.notify_all();
  }
  changed_.wait(lock, [this] { return current_ != nullptr || stopping_; });
  if (current_) return current_;
  return std::make_shared<const PreparedSnippets>(nullptr);
}

void SnippetPreparer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return building_wanted_ || stopping_; });
    if (stopping_) return;
    building_wanted_ = false;
    building_for_ = sources_.generation();
    lock.unlock();
    PreparedSnippetsHandle made = build();
    lock.lock();
    building_for_.reset();
    PreparedSnippetsHandle replaced = std::exchange(current_, std::move(made));
    changed_.notify_all();
    // The replaced set is freed outside the lock.
    lock.unlock();
    replaced.reset();
    lock.lock();
  }
}

}  // namespace tavrelo::trigger
