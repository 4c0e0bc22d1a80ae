#pragma once

#include <cstdint>
#include <string>

#include "utils/json.h"

namespace tavrelo::downloads {

// One file of the downloads list.
struct DownloadedFile {
  // The file-system path as the walk reached it (the folder joined with the names below it).
  std::string absolute_path;
  std::string filename;
  // Below the folder, with the desktop's separator between components.
  std::string relative_path;
  std::string size_formatted;
  bool is_image = false;
  std::uint64_t modified_ms = 0;

  bool operator==(const DownloadedFile&) const = default;
};

// The six keys in the order the pages read them.
Json to_json(const DownloadedFile& file);

}  // namespace tavrelo::downloads
