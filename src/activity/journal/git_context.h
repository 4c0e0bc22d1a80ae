#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

// A short summary of the git working copy the program runs in, for the daily journal: status and
// the staged and unstaged change statistics. Read-only: git runs with a fixed argument vector, no
// shell, no hooks, no file-system monitor, no optional locks and no prompt.
namespace tavrelo::activity {

inline constexpr std::size_t kGitContextMaxBytes = 600;

// The folder itself or its nearest ancestor holding an entry named ".git"; none when no ancestor
// does.
std::optional<std::filesystem::path> find_git_root(const std::filesystem::path& folder);

// Runs the three git commands in `folder` (5 s each) and summarises them. Errors: "Failed to
// execute git status: {}", "Failed to execute git diff: {}" or "Failed to execute git diff
// --cached: {}" when git cannot be started or runs out of time.
Result<std::string> collect_git_context(const std::filesystem::path& folder);

// The process's working folder, or empty when it cannot be read.
std::filesystem::path process_working_directory();

// The journal prompt's git block for the working copy around `working_directory`: empty for an
// empty path, outside a repository, when git fails or runs out of time, or when the summary is
// empty.
std::string git_context_block(const std::filesystem::path& working_directory);

// The summary of the three outputs: at most 10 status lines, 5 lines of each statistic, cut to
// 600 bytes on a character boundary.
std::string summarize_git_outputs(std::string_view status, std::string_view unstaged,
                                  std::string_view staged);

}  // namespace tavrelo::activity
