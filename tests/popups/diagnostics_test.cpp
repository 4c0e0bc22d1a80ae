#include "popups/diagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "logging/log_test_support.h"
#include "popups/support/stderr_capture.h"
#include "popups/diagnostics_tail.h"
#include "support/scoped_time_zone.h"
#include "support/temp_dir.h"

namespace tavrelo::magic_menu {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using log::tests::read_text;
using log::tests::write_text;

const Clock::WallTime kNewYear2026{std::chrono::seconds{1'767'225'600}};

// The diagnostics of one test go into a fresh data folder, on a manual process clock.
class DiagnosticsTest : public ::testing::Test {
 protected:
  DiagnosticsTest() { set_diagnostics_folder(folder_); }
  ~DiagnosticsTest() override { set_diagnostics_folder(std::nullopt); }

  fs::path file() const { return folder_ / kDiagnosticsFileName; }
  fs::path rotated() const { return folder_ / kRotatedDiagnosticsFileName; }

  // `count` lines "line 1".."line N", each ended by `ending`.
  static std::string numbered_lines(int count, const std::string& ending = "\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + ending;
    return text;
  }

  tests::StderrCapture log_;
  tavrelo::testing::TempDir temp_;
  fs::path folder_ = temp_ / "data" / "nested";
  tavrelo::testing::ScopedTimeZone zone_{"UTC0"};
  log::tests::ManualClockScope clock_{kNewYear2026 + 250ms};
};

TEST_F(DiagnosticsTest, TheFirstLineCreatesTheFolderAndTheFileInTheLineFormat) {
  write_magic_menu_diagnostic("overlay", "shown magic-menu");
  EXPECT_EQ(read_text(file()), "[2026-01-01T00:00:00.250+00:00] [overlay] shown magic-menu\n");
  EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_THAT(log_.lines_with("[MAGIC_MENU::overlay]"),
              ::testing::ElementsAre("[MAGIC_MENU::overlay] shown magic-menu"));

  tavrelo::testing::ScopedTimeZone jakarta("WIB-7");
  clock_.clock().advance(std::chrono::nanoseconds(123'456'450));
  write_magic_menu_diagnostic("eviction", "two\nlines");
  EXPECT_EQ(read_text(file()),
            "[2026-01-01T00:00:00.250+00:00] [overlay] shown magic-menu\n"
            "[2026-01-01T07:00:00.373456450+07:00] [eviction] two\nlines\n");
}

TEST_F(DiagnosticsTest, TheFileIsRedactedAsTheApplicationLogIs) {
  write_magic_menu_diagnostic("shortcut", "auth Bearer abc.def-123 and sk-ABCDEFGHIJKLMNOPQRSTUV");
  EXPECT_EQ(
      read_text(file()),
      "[2026-01-01T00:00:00.250+00:00] [shortcut] auth Bearer [REDACTED_TOKEN] and [REDACTED_API_KEY]\n");
}

TEST_F(DiagnosticsTest, AFolderThatCannotBeCreatedWarnsOnceAndKeepsTheFileOff) {
  write_text(temp_ / "blocker", "a file where a folder should be");
  set_diagnostics_folder(temp_ / "blocker" / "data");
  write_magic_menu_diagnostic("overlay", "first");
  write_magic_menu_diagnostic("overlay", "second");
  EXPECT_THAT(log_.lines_with("Unable to create"),
              ::testing::ElementsAre("Unable to create magic menu diagnostics directory " +
                                     (temp_ / "blocker" / "data").string() + ": Not a directory"));
  EXPECT_THAT(log_.lines_with("[tavrelo_lib::services::magic_menu::window_utils]"), ::testing::SizeIs(1));
  EXPECT_EQ(log_.lines_with("[MAGIC_MENU::overlay]").size(), 2u);
  EXPECT_FALSE(fs::exists(temp_ / "blocker" / "data"));
}

TEST_F(DiagnosticsTest, AFailedWriteWarnsEachTimeAndTheNextLineTriesAgain) {
  fs::create_directories(file());  // a folder in the file's place
  write_magic_menu_diagnostic("overlay", "lost");
  EXPECT_THAT(log_.lines_with("Unable to write"),
              ::testing::ElementsAre("Unable to write magic menu diagnostic " + file().string() +
                                     ": Is a directory"));
  fs::remove(file());
  write_magic_menu_diagnostic("overlay", "kept");
  EXPECT_EQ(read_text(file()), "[2026-01-01T00:00:00.250+00:00] [overlay] kept\n");
}

TEST_F(DiagnosticsTest, WithoutAFolderOnlyTheApplicationLogGetsTheLine) {
  set_diagnostics_folder(std::nullopt);
  write_magic_menu_diagnostic("eviction", "destroyed idle window mfa-menu");
  EXPECT_EQ(log_.lines_with("[MAGIC_MENU::eviction]").size(), 1u);
  EXPECT_FALSE(fs::exists(folder_));
  EXPECT_EQ(read_diagnostics_tail(std::nullopt).value_or("error"), "");
}

TEST_F(DiagnosticsTest, AFullFileBecomesTheOneRotatedFileBeforeTheNextLine) {
  fs::create_directories(folder_);
  write_text(rotated(), "oldest\n");
  std::string full = numbered_lines(3);
  full.resize(kDiagnosticsRotationBytes - 2, 'x');
  full += '\n';
  write_text(file(), full);
  write_magic_menu_diagnostic("overlay", "still fits");  // the file was below the limit
  EXPECT_EQ(read_text(rotated()), "oldest\n");
  ASSERT_GE(fs::file_size(file()), kDiagnosticsRotationBytes);

  const std::string before = read_text(file());
  write_magic_menu_diagnostic("overlay", "after rotation");
  EXPECT_EQ(read_text(rotated()), before);
  EXPECT_EQ(read_text(file()), "[2026-01-01T00:00:00.250+00:00] [overlay] after rotation\n");
  EXPECT_EQ(read_diagnostics_tail(2).value_or("error"),
            "[2026-01-01T00:00:00.250+00:00] [overlay] still fits\n"
            "[2026-01-01T00:00:00.250+00:00] [overlay] after rotation");
}

TEST_F(DiagnosticsTest, TheTailKeepsTheNewestLinesInFileOrder) {
  struct Case {
    const char* name;
    std::string rotated;  // none written when empty
    std::string current;
    std::optional<std::uint64_t> max_lines;
    std::string tail;
  };
  const std::string last_200 = [] {
    std::string text;
    for (int i = 51; i <= 250; ++i) text += (i > 51 ? "\nline " : "line ") + std::to_string(i);
    return text;
  }();
  const Case cases[] = {
      {"the default is 200", "", numbered_lines(250), std::nullopt, last_200},
      {"0 counts as 1", "", numbered_lines(250), 0, "line 250"},
      {"fewer lines than asked", "", numbered_lines(3), 10, "line 1\nline 2\nline 3"},
      {"carriage returns dropped", "", numbered_lines(3, "\r\n"), 2, "line 2\nline 3"},
      {"no final line feed", "", "a\nb", 5, "a\nb"},
      {"empty lines kept", "", "a\n\nb\n\n", 3, "\nb\n"},
      {"an empty file", "", "", 5, ""},
      {"across the rotated file", numbered_lines(4), "line 5\n", 3, "line 3\nline 4\nline 5"},
      {"the current file alone when it has enough", "\xFF", numbered_lines(3), 2, "line 2\nline 3"},
      {"no limit above", numbered_lines(2), numbered_lines(2), 1000, "line 1\nline 2\nline 1\nline 2"},
  };
  for (const auto& [name, older, current, max_lines, tail] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (!older.empty()) write_text(rotated(), older);
    write_text(file(), current);
    auto read = read_diagnostics_tail(max_lines);
    ASSERT_TRUE(read.ok()) << read.error_text();
    EXPECT_EQ(*read, tail);
  }
}

TEST_F(DiagnosticsTest, AMissingFileIsEmptyAndAnUnreadableOneAnError) {
  EXPECT_EQ(read_diagnostics_tail(std::nullopt).value_or("error"), "");  // not even the folder yet
  fs::create_directories(folder_);
  write_text(rotated(), "line 1\n");
  EXPECT_EQ(read_diagnostics_tail(std::nullopt).value_or("error"), "line 1");  // just rotated

  write_text(file(), "fine\n\xC3\x28 broken\n");
  auto invalid = read_diagnostics_tail(1);
  ASSERT_FALSE(invalid.ok());
  EXPECT_EQ(invalid.error_text(),
            "Failed to read " + file().string() + ": stream did not contain valid UTF-8");

  fs::remove(file());
  fs::create_directories(file());
  auto folder_in_place = read_diagnostics_tail(1);
  ASSERT_FALSE(folder_in_place.ok());
  EXPECT_EQ(folder_in_place.error_text(), "Failed to read " + file().string() + ": Is a directory");
}

}  // namespace
}  // namespace tavrelo::magic_menu
