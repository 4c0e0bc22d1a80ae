#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backup/zip_archive.h"
#include "utils/result.h"

namespace tavrelo::backup {

// The components below the attachments folder that an archive entry names, or none when the entry
// is no attachment file or would leave the folder: a folder entry, a NUL, a root or drive, a ".."
// above its start, or nothing after "attachments".
std::optional<std::vector<std::string>> attachment_target(std::string_view entry_name);

// Writes every attachment entry of the archive below `root`, one component at a time without
// following links, so a link planted below the folder never redirects a write.
Status extract_attachments(const ZipReader& archive, const std::filesystem::path& root);

}  // namespace tavrelo::backup
