#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "injection/key_sender.h"
#include "injection/saved_clipboard.h"
#include "platform/clipboard.h"
#include "utils/clock.h"

namespace tavrelo::clipboard {

// Puts the user's clipboard content back a while after a paste, off the paste's own path, so that
// expansions in quick succession do not queue up behind each other's restore delay.
//
// At most one restore is pending. A paste that starts while one is pending keeps that restore's
// saved content as the user's (the clipboard then holds our own pasted content, never the user's)
// and replaces the pending restore with its own. A restore only happens while the clipboard still
// holds what the paste put there, so a copy the user makes in between is never overwritten.
// A pending restore never runs while a paste is under way: it would hold the clipboard just as
// the application reads the paste. One thread per restorer waits for the due time on the clock.
class DeferredRestore {
 public:
  // While it lives, a pending restore waits; the paste holding it then replaces that restore with
  // its own, or leaves it to run once it ends.
  class Hold {
   public:
    explicit Hold(DeferredRestore& restore);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    DeferredRestore& restore_;
  };

  DeferredRestore(platform::Clipboard& clipboard, KeySender& keys, std::shared_ptr<Clock> clock);
  // Runs a pending restore at once.
  ~DeferredRestore();
  DeferredRestore(const DeferredRestore&) = delete;
  DeferredRestore& operator=(const DeferredRestore&) = delete;

  // What a new paste must put back afterwards: the pending restore's content while the clipboard
  // still holds that paste's content, otherwise what `save` reads from the clipboard now.
  SavedClipboard content_to_keep(const std::function<SavedClipboard()>& save);
  // Replaces any pending restore: `saved` goes back once the clock has moved on by `delay`,
  // provided the clipboard's sequence number is still `pasted` then.
  void schedule(SavedClipboard saved, std::uint32_t pasted, Clock::Duration delay);
  // Runs a pending restore now.
  void flush();
  bool pending() const;

 private:
  struct Pending {
    SavedClipboard saved;
    std::uint32_t pasted = 0;
    Clock::SteadyTime due;
  };

  void run();
  void restore_locked(Pending pending);

  platform::Clipboard& clipboard_;
  KeySender& keys_;
  std::shared_ptr<Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Pending> pending_;
  std::uint64_t generation_ = 0;
  int holds_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tavrelo::clipboard
