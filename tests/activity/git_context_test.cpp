#include "activity/journal/git_context.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/local/posix_processes.h"
#include "support/temp_dir.h"
#include "utils/utf8.h"

namespace tavrelo::activity {
namespace {

constexpr std::string_view kTruncationMarker = "...\n[Truncated for context]";

// A working copy the test makes with the installed git, one commit of "a.txt" in it.
class GitContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(git_.has_value()) << "git is installed by scripts/bootstrap";
    std::filesystem::create_directories(repo_);
    git({"init", "-q"});
    write("a.txt", "one\n");
    git({"add", "a.txt"});
    git({"-c", "user.name=Test", "-c", "user.email=test@example.com", "commit", "-q", "-m", "first"});
  }

  void git(std::vector<std::string> args) {
    args.insert(args.begin(), {"-C", repo_.string()});
    const auto code = platform::local::PosixProcesses().run_and_wait(*git_, args);
    ASSERT_TRUE(code.ok() && *code == 0) << args[2];
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(repo_ / name) << text; }
  std::string context() {
    const auto text = collect_git_context(repo_);
    EXPECT_TRUE(text.ok()) << text.error_text();
    return text.value_or("");
  }

  std::optional<std::filesystem::path> git_ = platform::local::PosixProcesses().find_program("git");
  testing::TempDir folder_;
  std::filesystem::path repo_ = folder_ / "repo";
};

TEST_F(GitContextTest, ACleanWorkingCopyIsStatusAlone) {
  EXPECT_EQ(context(), "Status:");
}

TEST_F(GitContextTest, ShowsTenStatusLinesAndBothStatistics) {
  write("a.txt", "one\ntwo\n");
  write("staged.txt", "s\n");
  git({"add", "staged.txt"});
  for (int i = 1; i <= 11; ++i) write("u" + std::to_string(100 + i), "");
  EXPECT_EQ(context(),
            "Status:\nM a.txt\nA  staged.txt\n?? u101\n?? u102\n?? u103\n?? u104\n?? u105\n?? u106\n?? u107\n"
            "?? u108\n... (more files)\n\n"
            "Staged Changes:\n staged.txt | 1 +\n 1 file changed, 1 insertion(+)\n"
            "Unstaged Changes:\n a.txt | 1 +\n 1 file changed, 1 insertion(+)");
}

TEST_F(GitContextTest, ALongSummaryIsCutAtSixHundredBytes) {
  for (int i = 0; i < 12; ++i) write(std::string(60, 'n') + std::to_string(i), "");
  const std::string text = context();
  ASSERT_TRUE(text.ends_with(kTruncationMarker)) << text;
  EXPECT_EQ(text.size(), kGitContextMaxBytes + kTruncationMarker.size());
  EXPECT_TRUE(text.starts_with("Status:\n?? " + std::string(60, 'n')));
}

TEST_F(GitContextTest, TheBlockNeedsARepositoryAroundTheFolder) {
  std::filesystem::create_directories(repo_ / "src" / "deep");
  EXPECT_EQ(find_git_root(repo_ / "src" / "deep"), repo_);
  EXPECT_EQ(git_context_block(repo_ / "src" / "deep"), "\nGit Context (What actually changed):\nStatus:\n");

  testing::TempDir outside;
  EXPECT_EQ(find_git_root(outside.path()), std::nullopt);
  EXPECT_EQ(git_context_block(outside.path()), "");
  // Run on a plain folder, git complains on its error stream only.
  EXPECT_EQ(collect_git_context(outside.path()).value_or("failed"), "Status:");
  EXPECT_EQ(collect_git_context(outside.path() / "gone").error_text(),
            "Failed to execute git status: No such file or directory");
}

TEST(GitSummary, CutsOnACharacterBoundaryAndKeepsStatisticLinesAsPrinted) {
  // "é" takes bytes 600 and 601 of the text: the cut keeps 599 bytes.
  const std::string status = std::string(600 - 8 - 1, 'x') + "é" + "tail";
  const std::string cut = summarize_git_outputs(status, "", "");
  EXPECT_EQ(cut, "Status:\n" + std::string(591, 'x') + std::string(kTruncationMarker));
  EXPECT_TRUE(utf8::is_valid(cut));

  EXPECT_EQ(summarize_git_outputs("  \n", " a | 1 +\r\n b | 2 -\n c\n d\n e\n f\n", "\n\n"),
            "Status:\n\n\nUnstaged Changes:\n a | 1 +\n b | 2 -\n c\n d\n e");
}

}  // namespace
}  // namespace tavrelo::activity
