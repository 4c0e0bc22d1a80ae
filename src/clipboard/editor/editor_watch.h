#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "clipboard/editor/external_editor.h"

namespace tavrelo::clipboard {

// What tells a saved file from an untouched one. Editors either rewrite the file (new time or
// size) or write a new file and rename it over (new inode); comparing all three also catches a
// save within the file system's time granularity.
struct FileStamp {
  std::int64_t modified_ns = 0;
  std::int64_t size = 0;
  ino_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

// None when the file cannot be examined (gone, for one).
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

struct EditorWatchTarget {
  std::filesystem::path file;
  std::int64_t entry_id = 0;
  bool image = false;
};

// Every 2 s of the clock compares the file with how it was at the start. The first change is
// read and written back into the entry ("clipboard-updated" follows with the id); the watch
// then ends, as it does after a failed read or an hour without a change. It always deletes the
// file when it ends. Watches of the same entry run independently.
void start_editor_watch(EditorWatchTarget target, const EditorWatchTiming& timing);

}  // namespace tavrelo::clipboard
