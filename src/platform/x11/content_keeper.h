#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/clipboard.h"
#include "platform/types.h"

namespace tavrelo::platform::x11 {

// Reads the content of each new owner of the selection soon after it took it, on a thread of its
// own: an X selection leaves with the program that owns it, so what the user copied must already
// be at hand when that program ends (see X11Clipboard).
class ContentKeeper {
 public:
  using Content = std::map<ClipboardFormat, Bytes>;

  // `read` gives the current owner's content; `sequence` the clipboard's sequence number now.
  ContentKeeper(std::function<Content()> read, std::function<std::uint32_t()> sequence);
  ~ContentKeeper();
  ContentKeeper(const ContentKeeper&) = delete;
  ContentKeeper& operator=(const ContentKeeper&) = delete;

  // Ends the reading thread; nothing is read afterwards.
  void stop();
  // Another program took the selection at `sequence`: its content is read soon.
  void owner_changed(std::uint32_t sequence);
  // The selection changed otherwise: what was kept is no longer on it.
  void forget();
  // The content read while the clipboard was at `sequence`; none when that read is missing or has
  // not finished.
  std::optional<Content> content_at(std::uint32_t sequence);

 private:
  void run();

  std::function<Content()> read_;
  std::function<std::uint32_t()> sequence_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::uint32_t> to_read_;
  std::optional<std::uint32_t> kept_at_;
  Content kept_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tavrelo::platform::x11
