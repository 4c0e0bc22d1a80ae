#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard/history/history_entry.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

inline constexpr std::string_view kExportWarningTitle = "Privacy Warning";
inline constexpr std::string_view kExportWarningText =
    "WARNING: This export may contain unencrypted snippets, clipboard history, AI chat content, attachments, "
    "and "
    "other private local data.\n\nAre you sure you want to proceed?";
inline constexpr std::string_view kExportCancelled = "Export cancelled by user";

// Shows the warning as a native dialog offering to proceed or cancel; true to proceed. The
// program installs the host's dialog at start-up; without one no export can be confirmed.
using ExportConfirmation = std::function<bool(std::string_view title, std::string_view message)>;
void set_export_confirmation(ExportConfirmation confirm);

// "<stem>_images" beside the export file ("_images" for a path without a stem).
std::filesystem::path export_images_folder(const std::filesystem::path& export_file);

// The export text for `entries` in list order, as of `exported_at` (local time). Image entries
// with data name their file; protected values are left out.
std::string format_clipboard_export(const std::vector<ClipboardEntry>& entries,
                                    std::string_view images_folder_name, Clock::WallTime exported_at);

// After the user confirms: every entry in the default order, protected values still protected,
// written as text to `path` (replaced), each image's bytes into the images folder (created with
// the first image; an image that does not decode or write is skipped). The number of entries.
Result<std::int64_t> export_clipboard_history(const std::filesystem::path& path);

}  // namespace tavrelo::clipboard
