#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

// What an entry looks like in its editing file, and how a saved file goes back into the entry.
namespace tavrelo::clipboard {

inline constexpr std::string_view kClipboardEntryNotFound = "Clipboard entry not found";
inline constexpr std::string_view kEntryNotDecrypted = "The clipboard entry could not be decrypted";
inline constexpr std::string_view kEntryHasNoImage = "The clipboard entry has no image data";

// An entry as its editing file holds it.
struct EditableEntry {
  std::string content_type;
  // The text in the clear (a protected value opened) as UTF-8; for "Image" the PNG bytes.
  std::vector<std::uint8_t> file_bytes;
};

// Errors: "Database not initialized", the database's text, "Clipboard entry not found", and the
// two refusals above: a value that cannot be opened or an image without data is never handed to
// an editor in place of the real content (a save would overwrite the entry with it).
Result<EditableEntry> read_editable_entry(std::int64_t id);

// The saved text without its trailing line feeds, then without its trailing carriage returns.
std::string strip_saved_line_ends(std::string text);

// A saved editing file, ready to go back into its entry.
struct SavedEdit {
  bool image = false;
  // The text (line ends stripped as above), or the image as PNG in standard base64.
  std::string value;
};

// Reads the saved bytes as the entry's type wants them: UTF-8 text, or an image in any format
// the decoder knows (stored as PNG). Errors: "The saved file is not UTF-8 text", the decoder's.
Result<SavedEdit> read_saved_edit(std::span<const std::uint8_t> saved, bool image);

// A text goes in through the history's own edit (hash, protection of a secret, caches, events);
// an image replaces the entry's image and hash, with the caches dropped and the pages told.
Status apply_saved_edit(std::int64_t id, const SavedEdit& edit);

}  // namespace tavrelo::clipboard
