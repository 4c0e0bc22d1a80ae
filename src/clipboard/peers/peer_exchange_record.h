#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

// The clipboard record two of the user's devices exchange over the peer's "/clipboard" route.
namespace tavrelo::clipboard {

struct SyncClipboardEntry {
  std::string device_id;
  std::string content;
  std::string content_type;
  std::string created_at;
  std::optional<std::string> source_app;
  std::optional<std::string> image_data;
  std::vector<std::string> tags;

  bool operator==(const SyncClipboardEntry&) const = default;
};

// How an absent `image_data` is written: a push to a peer sends the key as null, the LAN server's
// answer to a pull leaves it out.
enum class AbsentImageData { kLeftOut, kNull };

// Compact JSON, keys in the order above: an absent `source_app` is written as null, `tags` is
// always an array.
std::string write_sync_clipboard_entry(const SyncClipboardEntry& entry,
                                       AbsentImageData absent_image = AbsentImageData::kLeftOut);

// Exactly one record (an object, or an array of its values in key order) or the reader's error.
// Unknown keys are skipped; `tags` may be missing or null.
Result<SyncClipboardEntry> parse_sync_clipboard_entry(std::string_view text);

// A JSON array of records, as the peer answers a pull; any bad record fails the whole list.
Result<std::vector<SyncClipboardEntry>> parse_sync_clipboard_entries(std::string_view text);

}  // namespace tavrelo::clipboard
