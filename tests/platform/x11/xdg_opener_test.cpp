#include "platform/x11/xdg_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "support/temp_dir.h"
#include "platform/x11/desktop_tools.h"

namespace tavrelo::platform::x11 {
namespace {

// A stand-in for xdg-open that appends its one argument to a file, one line per call.
class RecordingOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (dir_ / "opened").string() << "'\n";
    ::chmod(script_.c_str(), 0700);
  }

  std::string opened() {
    std::ifstream in(dir_ / "opened");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing::TempDir dir_;
  std::filesystem::path script_ = dir_ / "fake-open";
  XdgOpener opener_{script_.string()};
};

TEST_F(RecordingOpener, TargetsReachTheProgramAsOneArgumentWithoutAShell) {
  std::ofstream(dir_ / "note.txt") << "x";
  const std::string url = "https://example.invalid/a b?q=$HOME;x";
  // One at a time: the program runs on its own, so two calls could finish in either order.
  const std::vector<std::pair<std::function<Status()>, std::string>> calls{
      {[&] { return opener_.open_url(url); }, url},
      {[&] { return opener_.open_path(dir_ / "note.txt"); }, (dir_ / "note.txt").string()},
      {[&] { return opener_.reveal(dir_ / "note.txt"); }, dir_.path().string()},  // the folder, not the file
  };
  std::string expected;
  for (const auto& [call, target] : calls) {
    ASSERT_TRUE(call().ok()) << target;
    expected += target + "\n";
    EXPECT_TRUE(testing::eventually([&] { return opened() == expected; })) << opened();
  }
}

TEST_F(RecordingOpener, NothingToOpenOrNoProgramIsAnError) {
  EXPECT_EQ(opener_.open_url("").error_text(), "Nothing to open");
  XdgOpener missing((dir_ / "no-such-opener").string());
  EXPECT_EQ(missing.open_url("https://example.invalid").error_text(),
            "Failed to start " + (dir_ / "no-such-opener").string() + ": No such file or directory");
}

}  // namespace
}  // namespace tavrelo::platform::x11
