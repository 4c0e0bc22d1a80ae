#include "clipboard/editor/editor_watch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <string>

#include "clipboard/editor/editor_entry.h"
#include "platform/local/private_file.h"
#include "utils/log.h"
#include "utils/threads/runtime.h"

namespace tavrelo::clipboard {

namespace {

// A failure from below that was not returned as a value; logged by kind only (never content).
std::string panic_message(const std::exception_ptr& panic) {
  try {
    std::rethrow_exception(panic);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown panic";
  }
}

class EditorWatch : public std::enable_shared_from_this<EditorWatch> {
 public:
  EditorWatch(EditorWatchTarget target, const EditorWatchTiming& timing)
      : target_(std::move(target)),
        runtime_(timing.runtime),
        clock_(timing.clock),
        remembered_(file_stamp(target_.file)),
        deadline_(clock_->steady_now() + kEditorWatchLimit) {}

  void schedule_check() {
    runtime_.delay(kEditorPollInterval,
                   [self = shared_from_this()](const runtime::AbortHandle&) { self->check(); });
  }

 private:
  void check() {
    if (clock_->steady_now() > deadline_) return finish();
    if (file_stamp(target_.file) == remembered_) return schedule_check();
    write_back();
    finish();
  }

  void write_back() {
    auto saved = platform::local::read_file_if_present(target_.file);
    if (!saved.ok() || !saved->has_value()) return;
    auto edit = read_saved_edit(**saved, target_.image);
    if (!edit.ok()) {
      log::warn(kEditorBridgeTarget, "[EDITOR-WATCH] saved file not taken e=" + edit.error_text());
      return;
    }
    try {
      // A database failure is not the user's to see here: the entry simply keeps its content.
      (void)apply_saved_edit(target_.entry_id, *edit);
    } catch (...) {
      log::error(kEditorBridgeTarget, "[EDITOR-WATCH] update_clipboard_content panicked: " +
                                          panic_message(std::current_exception()));
    }
    broadcast_clipboard_updated(target_.entry_id);
  }

  void finish() { ::unlink(target_.file.c_str()); }

  const EditorWatchTarget target_;
  runtime::Runtime& runtime_;
  const std::shared_ptr<Clock> clock_;
  const std::optional<FileStamp> remembered_;
  const Clock::SteadyTime deadline_;
};

}  // namespace

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                   static_cast<std::int64_t>(info.st_size), info.st_ino};
}

void start_editor_watch(EditorWatchTarget target, const EditorWatchTiming& timing) {
  std::make_shared<EditorWatch>(std::move(target), timing)->schedule_check();
}

}  // namespace tavrelo::clipboard
