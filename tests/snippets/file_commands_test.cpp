#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "desktop/files/desktop_files.h"
#include "desktop/files/guarded_opener.h"
#include "desktop/files/temp_file_opener.h"
#include "snippet_fixture.h"
#include "support/file_text.h"
#include "support/sim_platform.h"

namespace tavrelo::snippets::tests {
namespace {

using tavrelo::testing::file_text;

namespace fs = std::filesystem;
using platform::sim::OpenRequest;

std::vector<fs::path> temp_files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    if (entry.path().filename().string().starts_with("tavrelo_temp_")) files.push_back(entry.path());
  return files;
}

// The snippet commands on a simulated desktop whose opener records what it is asked to show.
class FileCommandsTest : public SnippetTest {
 protected:
  void SetUp() override {
    start();
    desktop_ = tavrelo::testing::make_sim_platform(temp_, clock_);
    ASSERT_TRUE(desktop_);
    files::set_desktop_files({std::shared_ptr<platform::Opener>(desktop_, &desktop_->opener()),
                              std::shared_ptr<platform::KnownFolders>(desktop_, &desktop_->known_folders())});
    temp_dir_ = *desktop_->known_folders().temp_folder();
  }

  void TearDown() override {
    runtime::process_runtime().wait_idle();
    files::set_desktop_files({});
  }

  std::vector<OpenRequest> opened() {
    runtime::process_runtime().wait_idle();
    return desktop_->sim()->open_requests();
  }

  std::shared_ptr<platform::Platform> desktop_;
  fs::path temp_dir_;
};

TEST_F(FileCommandsTest, TemporaryFilesHoldTheContentAndAreOpened) {
  EXPECT_EQ(ok("open_temp_text_file", {{"text", "héllo"}, {"extension", "txt"}}), Json(nullptr));
  ok("open_temp_binary_file", {{"data", {0, 255, 7}}, {"extension", "PNG"}});
  ok("open_temp_base64_file", {{"base64Data", "aGk="}, {"extension", "md"}});
  const auto files = temp_files_in(temp_dir_);
  ASSERT_EQ(files.size(), 3u);
  std::vector<std::string> contents;
  for (const auto& file : files) contents.push_back(file_text(file));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string("\0\xff\x07", 3), "hi", "héllo"}));
  for (const auto& file : files) {
    EXPECT_EQ(file.filename().string().size(),
              std::string("tavrelo_temp_").size() + 36 + 1 + file.extension().string().size() - 1);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::others_read, fs::perms::none);
  }
  const auto requests = opened();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) EXPECT_EQ(request.kind, "path");
}

TEST_F(FileCommandsTest, ExtensionsMustBePlainAndInert) {
  struct Case {
    std::string extension;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {".txt", "Invalid extension"},
           {"tar.gz", "Invalid extension"},
           {"a-b", "Invalid extension"},
           {"t xt", "Invalid extension"},
           {"sh", "Not allowed to open this file type: sh"},
           {"exe", "Not allowed to open this file type: exe"},
           {"", "Not allowed to open this file type: "},
       }) {
    EXPECT_EQ(call("open_temp_text_file", {{"text", "x"}, {"extension", c.extension}}).error_text(), c.error)
        << c.extension;
  }
  // The extension is checked before the content is decoded.
  EXPECT_EQ(call("open_temp_base64_file", {{"base64Data", "!!"}, {"extension", "a.b"}}).error_text(),
            "Invalid extension");
  EXPECT_EQ(call("open_temp_base64_file", {{"base64Data", "!!!!"}, {"extension", "txt"}}).error_text(),
            "Invalid base64: Invalid symbol 33, offset 0.");
  EXPECT_TRUE(temp_files_in(temp_dir_).empty());
  EXPECT_TRUE(opened().empty());
}

TEST_F(FileCommandsTest, RevealShowsExistingPathsAndRefusesQuotes) {
  const fs::path file = data_dir_ / "note.txt";
  testing::write_file_text(file, "x");
  EXPECT_EQ(ok("reveal_local_path", {{"path", (data_dir_ / "." / "note.txt").string()}}), Json(nullptr));
  EXPECT_EQ(opened(), (std::vector<OpenRequest>{{"reveal", fs::canonical(file).string()}}));

  const std::string missing = (data_dir_ / "missing.txt").string();
  EXPECT_EQ(call("reveal_local_path", {{"path", missing}}).error_text(), "Path does not exist: " + missing);
  const fs::path quoted = data_dir_ / "it's.txt";
  testing::write_file_text(quoted, "x");
  EXPECT_EQ(call("reveal_local_path", {{"path", quoted.string()}}).error_text(),
            "Rejected unsafe path (contains quotes): " + fs::canonical(quoted).string());
}

TEST_F(FileCommandsTest, OpenLocalPathStaysInsideTheAllowedFolders) {
  const fs::path in_temp = temp_dir_ / "report.pdf";
  testing::write_file_text(in_temp, "x");
  EXPECT_EQ(ok("open_local_path", {{"path", in_temp.string()}}), Json(nullptr));
  EXPECT_EQ(opened().back(), (OpenRequest{"path", fs::canonical(in_temp).string()}));

  const fs::path outside = temp_ / "elsewhere" / "a.txt";
  testing::write_file_text(outside, "x");
  EXPECT_EQ(call("open_local_path", {{"path", outside.string()}}).error_text(),
            "Access denied: path is outside allowed directories");
  // A name that only starts like an allowed folder, and a link out of one, are outside too.
  const fs::path sibling = fs::path(data_dir_.string() + "-evil") / "a.txt";
  testing::write_file_text(sibling, "x");
  EXPECT_EQ(call("open_local_path", {{"path", sibling.string()}}).error_text(),
            "Access denied: path is outside allowed directories");
  fs::create_symlink(outside, temp_dir_ / "link.txt");
  EXPECT_EQ(call("open_local_path", {{"path", (temp_dir_ / "link.txt").string()}}).error_text(),
            "Access denied: path is outside allowed directories");
  EXPECT_TRUE(call("open_local_path", {{"path", (temp_dir_ / "nope.txt").string()}})
                  .error_text()
                  .starts_with("Invalid path: "));
}

TEST_F(FileCommandsTest, AProgramInsideAnAllowedFolderIsRevealedNeverOpened) {
  const fs::path script = data_dir_ / "run.sh";
  testing::write_file_text(script, "#!/bin/sh\n");
  fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
  const fs::path disguised = data_dir_ / "run.txt";
  testing::write_file_text(disguised, "x");
  fs::permissions(disguised, fs::perms::owner_exec, fs::perm_options::add);
  ok("open_local_path", {{"path", script.string()}});
  ok("open_local_path", {{"path", disguised.string()}});
  EXPECT_EQ(opened(), (std::vector<OpenRequest>{{"reveal", fs::canonical(script).string()},
                                                {"reveal", fs::canonical(disguised).string()}}));
}

TEST_F(FileCommandsTest, PreviewExpandsTheTemplate) {
  EXPECT_EQ(ok("preview_snippet", {{"text", "plain text"}}), Json("plain text"));
  EXPECT_EQ(ok("preview_snippet", {{"text", "a #{snippet:none} b"}}), Json("a [Snippet not found: none] b"));
}

// Records what it is asked to show; opening fails as it does when no application is registered.
struct RecordingOpener final : platform::Opener {
  Status open_url(std::string_view) override { return {}; }
  Status open_path(const fs::path& path) override {
    requests.push_back({"path", path.string()});
    return Error("no application");
  }
  Status edit(const fs::path& path) override {
    requests.push_back({"edit", path.string()});
    return {};
  }
  Status reveal(const fs::path& path) override {
    requests.push_back({"reveal", path.string()});
    return {};
  }
  std::vector<OpenRequest> requests;
};

TEST(GuardedOpener, OpensInertPathsAndRevealsEverythingElse) {
  tavrelo::testing::TempDir temp;
  testing::write_file_text(temp / "doc.pdf", "x");
  testing::write_file_text(temp / "tool.bin", "x");
  RecordingOpener opener;
  EXPECT_EQ(files::open_path_safely(opener, temp / "doc.pdf").error_text(), "no application");
  EXPECT_TRUE(files::open_path_safely(opener, temp / "tool.bin").ok());
  EXPECT_TRUE(files::open_path_safely(opener, temp.path()).error_text() == "no application");
  const std::string root = fs::canonical(temp.path()).string();
  EXPECT_EQ(opener.requests,
            (std::vector<OpenRequest>{
                {"path", root + "/doc.pdf"}, {"reveal", root + "/tool.bin"}, {"path", root}}));
  EXPECT_EQ(files::open_path_safely(opener, "relative-missing").error_text(),
            "Path does not exist: relative-missing");
}

TEST(TempFileOpener, RemovesTheFileAfterTwoMinutesOfTheClock) {
  tavrelo::testing::TempDir temp;
  auto clock = std::make_shared<ManualClock>();
  runtime::Runtime runtime(1, 1, clock);
  auto opener = std::make_shared<RecordingOpener>();
  const std::vector<std::uint8_t> bytes{'x'};
  ASSERT_TRUE(files::open_temp_file_then_delete(opener, temp.path(), bytes, "txt", runtime).ok());
  runtime.wait_idle();
  ASSERT_EQ(opener->requests.size(), 1u);
  const fs::path file = opener->requests[0].target;
  EXPECT_TRUE(fs::exists(file));
  clock->advance(files::kTempFileLifetime - std::chrono::seconds(1));
  runtime.wait_idle();
  EXPECT_TRUE(fs::exists(file));
  clock->advance(std::chrono::seconds(1));
  for (int i = 0; i < 500 && fs::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(fs::exists(file));

  // A failed write leaves nothing to open or remove.
  EXPECT_FALSE(
      files::open_temp_file_then_delete(opener, temp.path() / "missing", bytes, "txt", runtime).ok());
  runtime.wait_idle();
  EXPECT_EQ(opener->requests.size(), 1u);
}

}  // namespace
}  // namespace tavrelo::snippets::tests
