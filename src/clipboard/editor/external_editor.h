#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/known_folders.h"
#include "platform/opener.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::runtime {
class Runtime;
}

// Editing one history entry in the user's editor: the entry goes to a private file, the desktop
// opens it for editing, and a watch writes the first saved change back into the entry.
namespace tavrelo::clipboard {

inline constexpr std::chrono::seconds kEditorPollInterval{2};
inline constexpr std::chrono::hours kEditorWatchLimit{1};
inline constexpr std::string_view kEditorBridgeTarget = "tavrelo_lib::editor_bridge";

struct EditorDesktop {
  platform::Opener& opener;
  platform::KnownFolders& folders;
};

// Where the watch's checks run and whose time they follow.
struct EditorWatchTiming {
  runtime::Runtime& runtime;
  std::shared_ptr<Clock> clock;
};

// Writes the entry to its editing file, asks the desktop to open it for editing and starts its
// watch. The file is opened by its type only: no program a setting names is ever started.
// Errors: those of `read_editable_entry` and `write_editor_file`, the opener's.
Status open_clipboard_in_editor(std::int64_t id, const EditorDesktop& desktop,
                                const EditorWatchTiming& timing);

// "clipboard-updated" with the entry id, for the pages that follow one entry.
void broadcast_clipboard_updated(std::int64_t id);

}  // namespace tavrelo::clipboard
