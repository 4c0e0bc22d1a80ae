#pragma once

#include <cstdint>
#include <string_view>

#include "clipboard/history/history_entry.h"
#include "platform/clipboard.h"
#include "trigger/substitution_request.h"
#include "utils/result.h"

// The clipboard menu's copy and insertion of a history entry. History text comes from outside
// (pages, peers, file names): it is evaluated once with the variables that compute from the text
// and the clock only, and the substitution engine takes the result as literal text.
namespace tavrelo::magic_menu {

inline constexpr std::string_view kClipboardEntryNotFound = "Clipboard entry not found";
inline constexpr std::string_view kClipboardEntrySnippetName = "Clipboard Entry";
inline constexpr std::string_view kClipboardEntryUuidPrefix = "clipboard-";

// The entry with that id. Errors: the history's, or `kClipboardEntryNotFound`.
Result<clipboard::ClipboardEntry> find_clipboard_entry(std::int64_t id);

// What the engine is asked to inject for the entry: an "Image" entry as its image (text not
// evaluated), any other as the evaluated text, literal, with its caret.
trigger::SubstitutionRequest clipboard_entry_request(const clipboard::ClipboardEntry& entry);

// Counts the use of the entry: its time becomes now and its use count grows by one. Either
// step's failure is only logged: the user's copy or insertion goes on.
void record_clipboard_entry_use(std::int64_t id);

// Counts the use and puts the entry back on the clipboard as the program's own write (never
// captured again): an image entry as its image (nothing when it has none or it is unreadable),
// any other as the evaluated text. A clipboard that refuses the write is not reported.
void copy_clipboard_entry_to_clipboard(const clipboard::ClipboardEntry& entry,
                                       platform::Clipboard& clipboard);

}  // namespace tavrelo::magic_menu
