#include "activity/model/capture_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "support/scoped_time_zone.h"
#include "support/temp_dir.h"
#include "utils/rfc3339.h"
#include "utils/sha256.h"

namespace tavrelo::activity {
namespace {

class CaptureLogTest : public ::testing::Test {
 protected:
  std::filesystem::path log() const { return data.path() / "activity" / "activity-capture.log"; }
  std::string log_text() const {
    std::ifstream in(log(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing::TempDir data;
  testing::ScopedTimeZone zone{"Asia/Jakarta"};
  const Clock::WallTime now = parse_rfc3339("2026-01-02T03:04:05+00:00").value();
};

TEST_F(CaptureLogTest, LinesCarryTheTitleHashNeverTheTitle) {
  append_activity_capture_log(data.path(), now,
                              {"ENQUEUED", "Editor", "secret plan.txt", "ab12", std::nullopt});
  append_activity_capture_log(data.path(), now,
                              {"SKIPPED", "Vault", "My bank", std::nullopt, std::string("sensitive_app")});
  EXPECT_EQ(log_text(),
            "[2026-01-02 10:04:05] ENQUEUED | App: Editor | Window: " + sha256_hex("secret plan.txt") +
                " | Hash: ab12 \n"
                "[2026-01-02 10:04:05] SKIPPED | App: Vault | Window: " +
                sha256_hex("My bank") + " | Hash: N/A sensitive_app\n");
  struct stat info {};
  ASSERT_EQ(::stat(log().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST_F(CaptureLogTest, FullLogMovesAsideAndStartsAnew) {
  std::filesystem::create_directories(log().parent_path());
  std::ofstream(log()) << std::string(capture_log_rotate_bytes, 'x');
  append_activity_capture_log(data.path(), now, {"ENQUEUED", "Editor", "t", "ab12", std::nullopt});
  EXPECT_EQ(std::filesystem::file_size(log().string() + ".1"), capture_log_rotate_bytes);
  EXPECT_EQ(log_text().substr(0, 22), "[2026-01-02 10:04:05] ");
  EXPECT_LT(std::filesystem::file_size(log()), 200U);
}

TEST_F(CaptureLogTest, WithoutADataFolderNothingIsWritten) {
  append_activity_capture_log({}, now, {"ENQUEUED", "Editor", "t", "ab12", std::nullopt});
  EXPECT_FALSE(std::filesystem::exists(log()));
}

}  // namespace
}  // namespace tavrelo::activity
