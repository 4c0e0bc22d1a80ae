#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/downloads/downloaded_file.h"

// The list of the last successful walk, shared by the commands and the watcher. Scans build
// their list without the lock and take it only to swap the list in; the last to finish wins.
namespace tavrelo::downloads {

class DownloadsCache {
 public:
  // False until the first successful scan.
  bool has_list() const;
  void replace(std::vector<DownloadedFile> files);

  // The files whose name, or failing that whose relative path, holds `search` (both lower-cased;
  // none: every file), in list order, after skipping `offset`, at most `limit`.
  std::vector<DownloadedFile> select(const std::optional<std::string>& search, std::size_t offset,
                                     std::size_t limit) const;

 private:
  // Lower-cased once at the swap, so that a search only compares.
  struct Entry {
    DownloadedFile file;
    std::string lower_filename;
    std::string lower_relative_path;
  };

  mutable std::mutex mutex_;
  std::optional<std::vector<Entry>> files_;
};

// The process's one list.
DownloadsCache& downloads_cache();

}  // namespace tavrelo::downloads
