#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/sim_program_fixture.h"

// The downloads commands from outside: `tavrelo invoke` lists and refuses, and `tavrelo sim` sees
// a chosen file reach the application the menu was opened over.
namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class DownloadsCli : public SimProgramTest {
 protected:
  DownloadsCli() {
    fs::create_directories(downloads_ / "sub");
    std::ofstream(downloads_ / "report.pdf") << "pdf";
    std::ofstream(downloads_ / "sub" / "pic.png") << "png";
    fs::last_write_time(downloads_ / "report.pdf", fs::file_time_type::clock::now() - std::chrono::hours(2));
  }

  // The path as the simulated (Windows) desktop writes it.
  std::string windows_form(const fs::path& path) const {
    std::string text = fs::canonical(path).string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
  }

  static std::string path_argument(const fs::path& path) {
    return nlohmann::json{{"absolutePath", path.string()}}.dump();
  }

  fs::path downloads_ = data_ / "sim-profile" / "Downloads";
};

TEST_F(DownloadsCli, FetchListsTheProfilesDownloadsNewestFirst) {
  const auto files = nlohmann::json::parse(invoke("fetch_downloads", {{"offset", 0}, {"limit", 10}}));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].at("relative_path"), "sub\\pic.png");
  EXPECT_EQ(files[0].at("is_image"), true);
  EXPECT_EQ(files[1].at("filename"), "report.pdf");
  EXPECT_EQ(files[1].at("size_formatted"), "3 B");
}

TEST_F(DownloadsCli, PathsOutsideTheFolderAreRefused) {
  fs::create_directories(data_ / "sim-profile" / "Downloads-old");
  std::ofstream(data_ / "sim-profile" / "Downloads-old" / "x.pdf") << "x";
  for (const fs::path& path : {data_ / "sim-profile" / "Downloads-old" / "x.pdf",
                               downloads_ / ".." / "Downloads-old" / "x.pdf", downloads_ / "missing.pdf"}) {
    const auto output =
        program_.run({"invoke", "insert_downloaded_file", path_argument(path), "--data-dir", data_.string()});
    EXPECT_EQ(output.exit_code, 1) << path;
    EXPECT_EQ(output.err, "Invalid or unauthorized download path\n") << path;
  }
}

TEST_F(DownloadsCli, InsertionTypesTheQuotedPathIntoATerminalAndPastesTheFileElsewhere) {
  const std::string report = path_argument(downloads_ / "sub" / ".." / "report.pdf");
  EXPECT_EQ(sim("app WindowsTerminal.exe\ntype ls \nshortcut ctrl+shift+d\ninvoke insert_downloaded_file " +
                report + "\n"),
            "ls \"" + windows_form(downloads_ / "report.pdf") + "\"");

  const auto pasted =
      program_.run({"sim", "--log", "--data-dir", data_.string()},
                   "app notepad.exe\nshortcut ctrl+shift+d\ninvoke insert_downloaded_file " + report + "\n");
  ASSERT_EQ(pasted.exit_code, 0) << pasted.err;
  EXPECT_THAT(pasted.out, HasSubstr(R"({"paste":{"format":"files","detail":"1","accepted":true}})"));

  EXPECT_EQ(sim("app notepad.exe\ninvoke copy_downloaded_path " + report + "\nkey ctrl+v\n"),
            "\"" + windows_form(downloads_ / "report.pdf") + "\"");
}

}  // namespace
}  // namespace tavrelo::testing
