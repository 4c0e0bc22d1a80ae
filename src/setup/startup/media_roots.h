#pragma once

#include <filesystem>
#include <vector>

#include "host/media/sealed_media.h"

namespace tavrelo::setup {

// The folders whose files the pages may play or show through the media route: the data folder's
// attachments and downloads, and the staging folder of uploads. Speech recordings are never
// served, and the activity screenshots only as their thumbnails, opened (below).
std::vector<std::filesystem::path> media_roots(const std::filesystem::path& data_folder);

// The thumbnails of the activity screenshots, sealed on disk, opened with the stored activity key.
// Nothing else of the screenshots folder is ever served.
host::SealedMediaReader screenshot_thumbnails(const std::filesystem::path& data_folder);

}  // namespace tavrelo::setup
