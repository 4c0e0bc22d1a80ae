#pragma once

#include <string_view>

#include "platform/clipboard.h"
#include "platform/known_folders.h"
#include "snippet_engine/types/snippet.h"
#include "utils/result.h"

// The magic menu's copy of a snippet: its content placed on the clipboard by content type, the
// texts evaluated as templates first.
namespace tavrelo::magic_menu {

inline constexpr std::string_view kNothingToCopy = "Nothing to copy for this snippet";

// - "Image": the image; "Both": the image with the text, or the text alone when the image is
//   missing or unreadable.
// - "Text" and "Custom": the text; "RichText": the text as HTML and as plain text.
// - "File", "Audio", "Video" and their "…WithText" forms: the text and a staged copy of the
//   stored file, whichever exist (see staged_copy.h).
// A "Text" snippet with an empty text leaves the clipboard as it was and succeeds. Otherwise,
// when there is nothing to place the answer is `kNothingToCopy` (or why the file could not be
// staged), and a clipboard that refuses the write is reported too.
Status copy_snippet_to_clipboard(const snippets::Snippet& snippet, platform::Clipboard& clipboard,
                                 platform::KnownFolders& folders);

}  // namespace tavrelo::magic_menu
