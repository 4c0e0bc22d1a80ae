#include "services/crash/crash_log_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace tavrelo::crash {
namespace {

// Bytes that tell their own position apart, so a kept slice shows where it came from.
std::string numbered_bytes(std::size_t count, char offset) {
  std::string bytes(count, '\0');
  for (std::size_t at = 0; at < count; ++at) bytes[at] = static_cast<char>('a' + (at * 7 + offset) % 26);
  return bytes;
}

std::string read_all(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void write_all(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(CrashLogWriterTest, KeepsTheLogWithinItsLimit) {
  struct Case {
    const char* name;
    std::optional<std::size_t> old_bytes;  // none: no file yet
    std::size_t entry_bytes;
    std::size_t kept_old_bytes;  // the last this many old bytes stay in front of the entry
    std::size_t kept_entry_bytes;
  };
  const Case cases[] = {
      {"no file: created with the entry", std::nullopt, 500, 0, 500},
      {"fits: appended", 1'000, 500, 1'000, 500},
      {"fills the limit exactly: appended", 60'000, 5'536, 60'000, 5'536},
      {"one byte over: the oldest byte goes", 60'000, 5'537, 59'999, 5'537},
      {"60,000 old and a 10,000-byte entry", 60'000, 10'000, 55'536, 10'000},
      {"entry of the limit minus one after a full log", 65'536, 65'535, 1, 65'535},
      {"entry of the limit exactly: its start alone", 1'000, 65'536, 0, 65'536},
      {"70,000-byte entry: its start alone", 60'000, 70'000, 0, 65'536},
      {"70,000-byte entry, no file", std::nullopt, 70'000, 0, 65'536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::TempDir folder;
    const auto path = folder / "crash.log";
    const std::string old = numbered_bytes(c.old_bytes.value_or(0), 0);
    if (c.old_bytes) write_all(path, old);
    const std::string entry = numbered_bytes(c.entry_bytes, 3);

    append_crash_entry(path, entry);

    const std::string expected =
        old.substr(old.size() - c.kept_old_bytes) + entry.substr(0, c.kept_entry_bytes);
    const std::string written = read_all(path);
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << "the bytes kept are not the newest old ones followed by the entry";
  }
}

TEST(CrashLogWriterTest, CutsBytesNotCharactersAndNeverFails) {
  const testing::TempDir folder;
  const auto path = folder / "crash.log";
  // A two-byte character straddling the cut: the writer keeps exactly the newest bytes, half a
  // character included (the readers cope with that).
  const std::string old = "x" + std::string(30'000, 'a') + "é" + std::string(30'000, 'b');
  write_all(path, old);
  const std::string entry(65'536 - 30'001, 'e');
  append_crash_entry(path, entry);
  const std::string written = read_all(path);
  ASSERT_EQ(written.size(), 65'536u);
  EXPECT_EQ(written.substr(0, 1), "\xA9");
  EXPECT_EQ(written.substr(written.size() - entry.size()), entry);

  // A folder that does not exist: nothing is written and nothing is thrown.
  append_crash_entry(folder / "missing" / "crash.log", "entry");
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace tavrelo::crash
