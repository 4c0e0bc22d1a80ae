#include "activity/journal/git_context.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/local/captured_run.h"
#include "platform/local/posix_processes.h"
#include "utils/utf8.h"

namespace tavrelo::activity {

namespace {

constexpr std::size_t kStatusLines = 10;
constexpr std::size_t kStatisticLines = 5;
constexpr std::chrono::milliseconds kCommandTimeout{5000};
constexpr std::size_t kOutputCap = 64 * 1024;

// Lines as split at "\n", a trailing "\r" dropped, no empty last line for a final break.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string first_lines(const std::vector<std::string_view>& lines, std::size_t count) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size() && i < count; ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  return joined;
}

struct GitCommand {
  std::vector<std::string> args;
  std::string_view failure_prefix;
};

Result<std::string> run_git(const std::filesystem::path& folder, const GitCommand& command) {
  const auto fail = [&](std::string_view reason) {
    return Error(std::string(command.failure_prefix) + std::string(reason));
  };
  const auto git = platform::local::PosixProcesses().find_program("git");
  if (!git) return fail(std::strerror(ENOENT));
  std::vector<std::string> args{"--no-pager", "-c", "core.fsmonitor=", "-c", "core.hooksPath=/dev/null"};
  args.insert(args.end(), command.args.begin(), command.args.end());
  platform::local::CapturedRunOptions options;
  options.working_directory = folder;
  options.environment = {
      {"GIT_CONFIG_NOSYSTEM", "1"}, {"GIT_OPTIONAL_LOCKS", "0"}, {"GIT_TERMINAL_PROMPT", "0"}};
  options.timeout = kCommandTimeout;
  options.output_cap = kOutputCap;
  auto run = platform::local::run_captured(*git, args, options);
  if (!run) return fail(run.error_text());
  return utf8::to_valid(run->output);
}

}  // namespace

std::optional<std::filesystem::path> find_git_root(const std::filesystem::path& folder) {
  for (std::filesystem::path candidate = folder;; candidate = candidate.parent_path()) {
    std::error_code error;
    if (std::filesystem::exists(candidate / ".git", error)) return candidate;
    if (candidate == candidate.parent_path() || candidate.empty()) return std::nullopt;
  }
}

std::string summarize_git_outputs(std::string_view status, std::string_view unstaged,
                                  std::string_view staged) {
  const auto status_lines = lines_of(utf8::trim_white_space(status));
  std::string text = "Status:\n" + first_lines(status_lines, kStatusLines);
  if (status_lines.size() > kStatusLines) text += "\n... (more files)";
  text += "\n";
  if (!utf8::trim_white_space(staged).empty())
    text += "\nStaged Changes:\n" + first_lines(lines_of(staged), kStatisticLines);
  if (!utf8::trim_white_space(unstaged).empty())
    text += "\nUnstaged Changes:\n" + first_lines(lines_of(unstaged), kStatisticLines);

  const std::string_view trimmed = utf8::trim_white_space(text);
  if (trimmed.size() > kGitContextMaxBytes)
    return std::string(utf8::first_bytes(trimmed, kGitContextMaxBytes)) + "...\n[Truncated for context]";
  return std::string(trimmed);
}

Result<std::string> collect_git_context(const std::filesystem::path& folder) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string status,
                           run_git(folder, {{"status", "-s"}, "Failed to execute git status: "}));
  TAVRELO_ASSIGN_OR_RETURN(const std::string unstaged,
                           run_git(folder, {{"diff", "--no-ext-diff", "--no-textconv", "--stat"},
                                            "Failed to execute git diff: "}));
  TAVRELO_ASSIGN_OR_RETURN(const std::string staged,
                           run_git(folder, {{"diff", "--no-ext-diff", "--no-textconv", "--cached", "--stat"},
                                            "Failed to execute git diff --cached: "}));
  return summarize_git_outputs(status, unstaged, staged);
}

std::filesystem::path process_working_directory() {
  std::error_code error;
  auto folder = std::filesystem::current_path(error);
  return error ? std::filesystem::path() : folder;
}

std::string git_context_block(const std::filesystem::path& working_directory) {
  if (working_directory.empty()) return "";
  const auto root = find_git_root(working_directory);
  if (!root) return "";
  const auto summary = collect_git_context(*root);
  if (!summary || summary->empty()) return "";
  return "\nGit Context (What actually changed):\n" + *summary + "\n";
}

}  // namespace tavrelo::activity
