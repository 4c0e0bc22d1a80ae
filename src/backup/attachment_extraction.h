#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

inline constexpr std::string_view kAttachmentsTooLarge = "Backup attachments are too large to restore";
inline constexpr std::string_view kOverlappingEntries = "Backup archive entries overlap";
inline constexpr std::string_view kExpansionTooHigh = "Backup attachments expand too far beyond the archive";
inline constexpr std::string_view kNotEnoughSpace =
    "Not enough free disk space to restore the backup attachments";

// The bytes an unprivileged writer may still use on the disk of `path` (or of its nearest existing
// folder); none when that cannot be told.
std::optional<std::uint64_t> free_disk_space(const std::filesystem::path& path);

// What a restore may write below the attachments folder. A small archive can name the same
// compressed bytes from many entries, or compress a huge run of one byte: unchecked, it fills the
// disk.
struct AttachmentLimits {
  std::uint64_t max_total_bytes = 2ull << 30;
  // Inflated bytes per archive byte, once the attachments pass `expansion_floor_bytes`.
  std::uint64_t max_expansion = 100;
  std::uint64_t expansion_floor_bytes = 64ull << 20;
  // Left free on the disk after the attachments are written.
  std::uint64_t free_space_reserve = 64ull << 20;
  std::function<std::optional<std::uint64_t>(const std::filesystem::path&)> free_space = free_disk_space;
};

// Before anything changes: refuses entries whose compressed data overlap (together larger than the
// archive's `archive_bytes`), attachments whose declared sizes pass the total or the expansion
// limit, and attachments the disk of `root` has no room for.
Status check_attachment_room(const ZipReader& archive, std::uint64_t archive_bytes,
                             const std::filesystem::path& root, const AttachmentLimits& limits);

// Writes every attachment entry of the archive below `root`, one component at a time without
// following links, so a link planted below the folder never redirects a write. Each entry is held
// to its declared size, so what check_attachment_room measured is what is written.
Status extract_attachments(const ZipReader& archive, const std::filesystem::path& root);

}  // namespace tavrelo::backup
