#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/companion/companion_store.h"
#include "utils/result.h"

namespace tavrelo::companion {

inline constexpr std::string_view kExportWarningTitle = "Privacy Warning";
inline constexpr std::string_view kExportWarningText =
    "WARNING: This export contains unencrypted AI Companion session history.\n\nAre you sure you want to proceed?";
inline constexpr std::string_view kExportCancelled = "cancelled";
inline constexpr std::string_view kNothingToExport = "Session has no messages to export.";
inline constexpr std::size_t kExportMessageLimit = 1000;

// The native dialogs an export asks: a warning the user confirms or declines, and a save dialog
// with one filter and a proposed file name (no path: dismissed). The program installs the host's
// dialogs; without them no export is confirmed.
struct SaveRequest {
  std::string filter_name;
  std::string extension;
  std::string proposed_name;
};
struct ExportDialogs {
  std::function<bool(std::string_view title, std::string_view message)> confirm;
  std::function<std::optional<std::filesystem::path>(const SaveRequest&)> choose_path;
};
void set_export_dialogs(ExportDialogs dialogs);

// "companion-session-" + the session id without / \ : * ? " < > | and ".." + ".md".
std::string proposed_export_name(std::string_view session_id);

// The Markdown document: a heading with the session id, then each message under "### User" or
// "### AI Assistant".
std::string format_companion_export(std::string_view session_id, const std::vector<HistoryMessage>& messages);

// After the warning is confirmed and a file chosen, writes the session's first 1000 messages
// there (replacing a file) and returns its path.
Result<std::string> export_companion_session(std::string_view session_id);

}  // namespace tavrelo::companion
