#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_queue.h"
#include "platform/types.h"
#include "utils/result.h"

// The multi-format system clipboard. Data is exchanged as the raw bytes of each format (see
// clipboard_formats.h for the layouts); clipboard_access.h offers text and images on top.
namespace tavrelo::platform {

using ClipboardFormat = std::uint32_t;

namespace clipboard_format {
inline constexpr ClipboardFormat kDib = 8;
inline constexpr ClipboardFormat kUnicodeText = 13;  // UTF-16LE with a terminating zero unit
inline constexpr ClipboardFormat kFileDrop = 15;     // a file drop list
inline constexpr ClipboardFormat kDibV5 = 17;
// Registered formats get ids from this value on.
inline constexpr ClipboardFormat kFirstRegistered = 0xC000;
inline constexpr std::string_view kHtmlName = "HTML Format";
inline constexpr std::string_view kPngName = "PNG";
}  // namespace clipboard_format

// An open clipboard. Changes become visible to readers, bump the sequence number and notify the
// listeners when the session closes (on destruction or `close`).
class ClipboardSession {
 public:
  virtual ~ClipboardSession() = default;

  // Removes every format and makes the session's window the owner.
  virtual Status empty() = 0;
  virtual Status set(ClipboardFormat format, std::vector<std::uint8_t> data) = 0;
  virtual std::optional<std::vector<std::uint8_t>> get(ClipboardFormat format) = 0;
  virtual std::vector<ClipboardFormat> formats() = 0;
  virtual void close() = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Fails while another session holds the clipboard (or another program keeps it locked).
  // `owner` is the window that will own the content after `empty` (0: none).
  virtual Result<std::unique_ptr<ClipboardSession>> open(WindowHandle owner) = 0;

  // The id of a named format, the same id for the same name; fails for an empty name.
  virtual Result<ClipboardFormat> register_format(std::string_view name) = 0;
  virtual std::optional<std::string> format_name(ClipboardFormat format) = 0;
  virtual bool is_format_available(ClipboardFormat format) = 0;
  virtual WindowHandle owner() = 0;
  // Grows by one with every change of the content.
  virtual std::uint32_t sequence_number() = 0;

  // After this, every change posts `msg::kClipboardUpdate` to the queue's thread.
  virtual Status add_format_listener(MessageQueue& queue) = 0;
  virtual bool remove_format_listener(MessageQueue& queue) = 0;
  // Waits, at most `timeout`, until another program has read the content written as `sequence`
  // (a paste took it) and its answer is on its way ahead of any later input. False when it was
  // not read in time or the desktop cannot tell, at once.
  virtual bool wait_until_read(std::uint32_t sequence, std::chrono::milliseconds timeout) {
    (void)sequence;
    (void)timeout;
    return false;
  }
};

}  // namespace tavrelo::platform
