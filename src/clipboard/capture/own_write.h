#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/clipboard.h"
#include "platform/types.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

// Puts one content into an opened, emptied clipboard session.
using ClipboardFill = std::function<Status(platform::ClipboardSession& session)>;

ClipboardFill text_fill(std::string text);
ClipboardFill image_fill(platform::Clipboard& clipboard, platform::RgbaImage image);
// `data` alone in `format`.
ClipboardFill format_fill(platform::ClipboardFormat format, platform::Bytes data);

struct OwnWrite {
  enum class Outcome {
    written,
    busy,     // the clipboard could not be opened, or the content could not be put
    changed,  // the clipboard had moved on from the expected sequence number: nothing written
  };
  Outcome outcome = Outcome::busy;
  std::uint32_t sequence = 0;  // written: the sequence number this write gave the clipboard
  std::string error;           // busy: the clipboard's own error text

  bool written() const { return outcome == Outcome::written; }
};

// One write in one clipboard session, recorded as the program's own. The sequence number is read
// while the session holds the clipboard, so no other program's change can come between the write
// and the number it is known by: whoever later finds the clipboard at that number finds this
// content. With `only_at`, nothing is written unless the clipboard is still at that number once
// it is held. A copy of another program that the history has not taken yet is read before it is
// replaced and handed to the history (see taken_changes.h).
OwnWrite write_own_content(platform::Clipboard& clipboard, const ClipboardFill& fill,
                           std::optional<std::uint32_t> only_at = std::nullopt);
// The same, unless another program has changed the clipboard since it was at `since` (the number
// when the caller's work began): that copy is newer than what the caller would put there.
OwnWrite write_own_content_unless_copied_since(platform::Clipboard& clipboard, const ClipboardFill& fill,
                                               std::uint32_t since);

}  // namespace tavrelo::clipboard
