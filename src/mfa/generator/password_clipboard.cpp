#include "mfa/generator/password_clipboard.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "clipboard/capture/silent_write.h"
#include "platform/clipboard_access.h"

namespace tavrelo::mfa {

namespace {

// The clipboard may have moved on meanwhile; only the same password is replaced by the empty text,
// a write that refuses when the clipboard changed after the text was read.
void clear_if_still_holding(platform::Clipboard& clipboard, runtime::Runtime& runtime,
                            const std::string& password) {
  const std::uint32_t sequence = clipboard.sequence_number();
  const Result<std::string> text = platform::read_clipboard_text(clipboard);
  if (!text.ok() || *text != password) return;
  (void)clipboard::clear_clipboard_text_silently(clipboard, sequence, runtime);
}

}  // namespace

struct PasswordClipboard::State {
  struct PendingClear {
    std::string password;
    runtime::AbortHandle timer;
  };

  State(platform::Clipboard& clipboard, runtime::Runtime& runtime) : clipboard(clipboard), runtime(runtime) {}

  // Under the lock, so that a clear never runs once the owner has gone.
  void clear_when_due(std::uint64_t id) {
    std::lock_guard lock(mutex);
    auto found = pending.find(id);
    if (found == pending.end()) return;
    clear_if_still_holding(clipboard, runtime, found->second.password);
    pending.erase(found);
  }

  void clear_all_now() {
    std::lock_guard lock(mutex);
    for (auto& [id, clear] : pending) {
      clear.timer.abort();
      clear_if_still_holding(clipboard, runtime, clear.password);
    }
    pending.clear();
  }

  platform::Clipboard& clipboard;
  runtime::Runtime& runtime;
  std::mutex mutex;
  std::map<std::uint64_t, PendingClear> pending;
  std::uint64_t next_id = 0;
};

PasswordClipboard::PasswordClipboard(platform::Clipboard& clipboard, runtime::Runtime& runtime)
    : state_(std::make_shared<State>(clipboard, runtime)) {}

PasswordClipboard::~PasswordClipboard() {
  state_->clear_all_now();
}

Status PasswordClipboard::put_password_on_clipboard(std::string_view password) {
  std::lock_guard lock(state_->mutex);
  if (!clipboard::set_clipboard_text_silently(state_->clipboard, password, state_->runtime).written())
    return Error(std::string(kPasswordClipboardWriteFailed));
  const std::uint64_t id = state_->next_id++;
  const std::weak_ptr<State> weak = state_;
  runtime::AbortHandle timer =
      state_->runtime.delay(kPasswordClipboardLifetime, [weak, id](const runtime::AbortHandle&) {
        if (auto state = weak.lock()) state->clear_when_due(id);
      });
  state_->pending.emplace(id, State::PendingClear{std::string(password), std::move(timer)});
  return {};
}

}  // namespace tavrelo::mfa
