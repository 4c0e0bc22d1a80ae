#pragma once

#include <filesystem>
#include <vector>

namespace tavrelo::setup {

// The folders whose files the pages may play or show through the media route: the data folder's
// attachments, screenshots and downloads, and the staging folder of uploads. Speech recordings are
// never served.
std::vector<std::filesystem::path> media_roots(const std::filesystem::path& data_folder);

}  // namespace tavrelo::setup
