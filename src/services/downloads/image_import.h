#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include "clipboard/history/history_store.h"
#include "utils/clock.h"

// New images in the downloads folder become image entries of the clipboard history.
namespace tavrelo::downloads {

inline constexpr std::string_view kDownloadedImageSource = "Downloads";

// Larger images are left to the user: the history would hold them whole, as base64.
inline constexpr std::uintmax_t kMaxImportedImageBytes = 20 * 1024 * 1024;
// Gives the writer time to finish before the file is read.
inline constexpr Clock::Duration kImportSettleTime = std::chrono::milliseconds(100);

struct ImageImportServices {
  std::shared_ptr<Clock> clock;
  // Whether the user keeps a clipboard history at all.
  std::function<bool()> history_enabled;
  // Stores the entry; true when it was stored.
  std::function<bool(const clipboard::NewClipboardEntry& entry)> add_entry;
};

class DownloadedImageImport {
 public:
  explicit DownloadedImageImport(ImageImportServices services);

  // Imports `path` when it is a regular file (links followed) with an image extension, not
  // ignored by name, neither empty nor over the limit, and, unless it is an SVG, readable as an
  // image, while the history is on. A path that reached the history's door is never offered
  // again, whatever the history answered; one that stopped before it is tried at its next change.
  // True when an entry was stored.
  bool offer(const std::filesystem::path& path);

 private:
  ImageImportServices services_;
  std::mutex mutex_;
  std::set<std::filesystem::path> imported_;
};

}  // namespace tavrelo::downloads
