#pragma once

#include <cstdint>
#include <vector>

#include "clipboard/capture/clipboard_snapshot.h"
#include "platform/clipboard.h"

// Which clipboard changes of other programs the history has taken, so that each copy is recorded
// exactly once. The monitor takes a change when it handles it, 150 ms after the last update of a
// burst; a program write that would replace a copy before then reads that copy first and hands it
// over, and the monitor records it once it hears of that write.
namespace tavrelo::clipboard {

// True once for each sequence number that is neither one of the program's own writes nor taken
// before: the caller records that content. Called while holding the clipboard open, so that the
// number belongs to the content read in the same session.
bool claim_clipboard_change(std::uint32_t sequence);
// Whether the content at `sequence` may still be one to record, without claiming it: not one of
// the program's own writes, nor (`taken_ones_too`) a change taken before.
bool is_new_clipboard_change(std::uint32_t sequence, bool taken_ones_too);
// The content at `sequence` is not to be recorded (there before the monitor listened).
void pass_over_clipboard_change(std::uint32_t sequence);

// Copies handed over by replacing writes are kept only while a monitor takes them.
void accept_replaced_copies(bool accept);
// For a write holding the clipboard open, before it empties it: keeps the content it is about to
// replace when that is another program's copy the history has not taken.
void keep_copy_before_replacing(platform::Clipboard& clipboard, platform::ClipboardSession& session);
// The kept copies, oldest first; none are kept afterwards.
std::vector<ClipboardSnapshot> take_replaced_copies();
bool replaced_copies_waiting();

// Sequence numbers belong to one clipboard: a new (simulated) desktop starts them again.
void forget_taken_changes();

}  // namespace tavrelo::clipboard
