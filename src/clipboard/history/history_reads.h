#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "utils/result.h"

// Cheap reads the pages poll or ask for one entry at a time.
namespace tavrelo::clipboard {

struct ClipboardSignal {
  std::int64_t highest_id = 0;  // 0 for an empty history
  std::int64_t entries = 0;
  bool operator==(const ClipboardSignal&) const = default;
};

// Changes whenever an entry is added or removed, so a page can tell that its list is stale.
Result<ClipboardSignal> get_clipboard_signal();

// The entry's stored image text as it is, none for an unknown id or an entry without an image.
Result<std::optional<std::string>> get_clipboard_image(std::int64_t id);

}  // namespace tavrelo::clipboard
