#include "services/downloads/downloads_cache.h"

#include "clipboard/history/text_case.h"

namespace tavrelo::downloads {

bool DownloadsCache::has_list() const {
  std::lock_guard lock(mutex_);
  return files_.has_value();
}

void DownloadsCache::replace(std::vector<DownloadedFile> files) {
  std::vector<Entry> entries;
  entries.reserve(files.size());
  for (DownloadedFile& file : files) {
    std::string lower_filename = clipboard::unicode_lower(file.filename);
    std::string lower_relative_path = clipboard::unicode_lower(file.relative_path);
    entries.push_back({std::move(file), std::move(lower_filename), std::move(lower_relative_path)});
  }
  std::lock_guard lock(mutex_);
  files_ = std::move(entries);
}

std::vector<DownloadedFile> DownloadsCache::select(const std::optional<std::string>& search,
                                                   std::size_t offset, std::size_t limit) const {
  const std::optional<std::string> needle =
      search ? std::optional<std::string>(clipboard::unicode_lower(*search)) : std::nullopt;
  std::vector<DownloadedFile> chosen;
  std::lock_guard lock(mutex_);
  if (!files_ || limit == 0) return chosen;
  std::size_t skipped = 0;
  for (const Entry& entry : *files_) {
    if (needle && entry.lower_filename.find(*needle) == std::string::npos &&
        entry.lower_relative_path.find(*needle) == std::string::npos)
      continue;
    if (skipped < offset) {
      ++skipped;
      continue;
    }
    chosen.push_back(entry.file);
    if (chosen.size() == limit) break;
  }
  return chosen;
}

DownloadsCache& downloads_cache() {
  static DownloadsCache cache;
  return cache;
}

}  // namespace tavrelo::downloads
