#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/files/desktop_files.h"
#include "platform/local/profile_folders.h"
#include "platform/sim/sim_desktop.h"
#include "speech/retention/recordings_folder.h"
#include "speech/retention/retention_purge.h"
#include "speech/settings/settings_cache.h"
#include "speech/speech_commands_fixture.h"
#include "support/sim_platform.h"

namespace tavrelo::speech::tests {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int64_t kDay = 86'400'000;

class RetentionCommandsTest : public SpeechCommandsTest {
 protected:
  RetentionCommandsTest() {
    files::set_desktop_files({std::shared_ptr<platform::Opener>(desktop_, &desktop_->opener()),
                              std::shared_ptr<platform::KnownFolders>(desktop_, &desktop_->known_folders())});
  }
  ~RetentionCommandsTest() override { files::set_desktop_files({}); }

  fs::path recordings() const {
    return desktop_folder_ / "profile" / "AppData" / "Roaming" / "com.quorvintalmeshadex.tavrelo" /
           "speech_recordings";
  }
  // A file in the recordings folder, last changed `age` before the clock's now.
  fs::path recording(const std::string& name, Clock::Duration age) {
    fs::create_directories(recordings());
    const fs::path path = recordings() / name;
    std::ofstream(path) << "RIFF";
    set_modified(path, clock_->now() - age);
    return path;
  }
  static void set_modified(const fs::path& path, Clock::WallTime when) {
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    const timespec times[2] = {{nanos / 1'000'000'000, nanos % 1'000'000'000},
                               {nanos / 1'000'000'000, nanos % 1'000'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  }
  std::vector<std::string> left_in_recordings() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(recordings())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  void add_tts(std::int64_t timestamp) {
    testing::execute_shared_sql(
        "INSERT INTO tts_history (text_content, word_count, duration_ms, timestamp) VALUES ('x', 1, 100, " +
        std::to_string(timestamp) + ")");
  }

  testing::TempDir desktop_folder_;
  std::shared_ptr<platform::Platform> desktop_ = testing::make_sim_platform(desktop_folder_, clock_);
};

TEST(SpeechRetentionSeconds, ExactPeriodTexts) {
  const std::pair<std::string, std::uint64_t> cases[] = {
      {"24_hours", 86'400},
      {"1_week", 604'800},
      {"1_month", 2'592'000},
      {"1_year", 31'536'000},
      {"24_Hours", 0},
      {" 1_week", 0},
      {"", 0},
      {"forever", 0},
  };
  for (const auto& [period, seconds] : cases) EXPECT_EQ(speech_retention_seconds(period), seconds) << period;
}

TEST_F(RetentionCommandsTest, APurgeKeepsBookmarksAndWhatIsNotOlderThanTheCutoff) {
  const std::int64_t now = now_ms();
  const std::int64_t year = 365 * kDay;
  add_history("dictation", now - 2 * year);                                 // 1: goes
  add_history("dictation", now - 2 * year, 10, 6000, "100", "'Other'", 1);  // 2: bookmarked
  add_history("dictation", now - year);                                     // 3: exactly at the cutoff
  add_history("dictation", now - year - 1);                                 // 4: goes
  add_tts(now - year - 1);
  add_tts(now - year);
  recording("old.wav", 366 * 24h);
  recording("recent.wav", 364 * 24h);

  EXPECT_EQ(ok("speech_purge_retention", {{"retentionPeriod", "1_Year"}}), Json::array({0, 0}));
  EXPECT_EQ(column("SELECT COUNT(*) FROM speech_history"), std::vector<std::string>{"4"});
  EXPECT_EQ(ok("speech_purge_retention", {{"retentionPeriod", "1_year"}}), Json::array({2, 1}));
  EXPECT_EQ(column("SELECT id FROM speech_history ORDER BY id"), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(column("SELECT COUNT(*) FROM tts_history"), std::vector<std::string>{"1"});
  EXPECT_EQ(left_in_recordings(), std::vector<std::string>{"recent.wav"});
}

TEST_F(RetentionCommandsTest, OnlyOldRegularWavFilesRightInTheFolderGo) {
  const Clock::Duration old = 2 * 24h;
  recording("a.wav", old);
  recording("b.WAV", old);
  recording(".wav", old);
  recording("c.wav.txt", old);
  recording("exactly.wav", 24h);
  recording("younger.wav", 24h - 1s);
  recording("future.wav", -1h);
  fs::create_directories(recordings() / "sub.wav");
  std::ofstream(recordings() / "sub.wav" / "inner.wav") << "RIFF";
  set_modified(recordings() / "sub.wav" / "inner.wav", clock_->now() - old);
  const fs::path outside = desktop_folder_ / "keep.wav";
  std::ofstream(outside) << "RIFF";
  set_modified(outside, clock_->now() - old);
  fs::create_symlink(outside, recordings() / "link.wav");
  set_modified(recordings() / "link.wav", clock_->now() - old);

  EXPECT_EQ(*purge_expired_recordings(86'400), 1);
  EXPECT_EQ(left_in_recordings(),
            (std::vector<std::string>{".wav", "b.WAV", "c.wav.txt", "exactly.wav", "future.wav", "link.wav",
                                      "sub.wav", "younger.wav"}));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(recordings() / "sub.wav" / "inner.wav"));

  EXPECT_EQ(ok("speech_purge_all_recordings"), 3) << "every regular wav, whatever its age";
  EXPECT_EQ(left_in_recordings(),
            (std::vector<std::string>{".wav", "b.WAV", "c.wav.txt", "link.wav", "sub.wav"}));
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(RetentionCommandsTest, TheFolderIsCreatedWhenResolvedAndNeverFollowedAsALink) {
  ASSERT_FALSE(fs::exists(recordings()));
  EXPECT_EQ(ok("speech_purge_all_recordings"), 0);
  EXPECT_TRUE(fs::is_directory(recordings()));
  EXPECT_EQ(ok("speech_get_recordings_dir"), recordings().string());

  const fs::path elsewhere = desktop_folder_ / "elsewhere";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / "x.wav") << "RIFF";
  fs::create_directory_symlink(elsewhere, desktop_folder_ / "linked");
  ::testing::internal::CaptureStderr();
  const Result<std::int64_t> refused =
      purge_recordings_in(desktop_folder_ / "linked", std::nullopt, clock_->now());
  const std::string logged = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "Not a directory");
  EXPECT_NE(logged.find("[ERROR] [SPEECH] Failed to read recordings dir: Not a directory"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(elsewhere / "x.wav"));
  EXPECT_EQ(*purge_recordings_in(desktop_folder_ / "missing", std::nullopt, clock_->now()), 0);
}

TEST_F(RetentionCommandsTest, TheFolderIsRevealedThroughTheDesktopsOpener) {
  EXPECT_EQ(ok("speech_reveal_recordings_dir"), nullptr);
  const auto opened = desktop_->sim()->open_requests();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].target, fs::canonical(recordings()).string());
  files::set_desktop_files({});
  EXPECT_EQ(call("speech_reveal_recordings_dir").error_text(), std::string(files::kNoDesktop));
}

TEST_F(RetentionCommandsTest, ANewPeriodIsKeptAndPurgesTheHistoryButNotTheRecordings) {
  const std::int64_t now = now_ms();
  add_history("dictation", now - 8 * kDay);
  add_history("dictation", now - 6 * kDay);
  add_tts(now - 8 * kDay);
  recording("old.wav", 30 * 24h);

  EXPECT_EQ(ok("speech_set_retention_period", {{"period", "forever"}}), nullptr);
  EXPECT_EQ(get_speech_settings().retention_period, "forever");
  EXPECT_EQ(column("SELECT COUNT(*) FROM speech_history"), std::vector<std::string>{"2"});

  EXPECT_EQ(ok("speech_set_retention_period", {{"period", "1_week"}}), nullptr);
  EXPECT_EQ(column("SELECT COUNT(*) FROM speech_history"), std::vector<std::string>{"1"});
  EXPECT_EQ(column("SELECT COUNT(*) FROM tts_history"), std::vector<std::string>{"0"});
  EXPECT_EQ(left_in_recordings(), std::vector<std::string>{"old.wav"});
  EXPECT_EQ(column("SELECT value FROM preferences WHERE key = 'speech_retention_period'"),
            std::vector<std::string>{"1_week"});

  // After a restart the start-up purge keeps to the chosen week, not the default day.
  forget_speech_settings_for_testing();
  add_history("dictation", now - 2 * kDay);
  run_startup_purge(get_speech_settings().retention_period);
  EXPECT_EQ(column("SELECT COUNT(*) FROM speech_history"), std::vector<std::string>{"2"});
  EXPECT_EQ(left_in_recordings(), std::vector<std::string>{}) << "the start-up purge takes old recordings";
}

TEST_F(RetentionCommandsTest, AnAudioFileIsCheckedAsGiven) {
  const fs::path spaced = desktop_folder_ / " spaced.wav ";
  std::ofstream(spaced) << "RIFF";
  const std::pair<std::string, bool> cases[] = {
      {"", false},
      {"   ", false},
      {spaced.string(), true},
      {(desktop_folder_ / "spaced.wav").string(), false},
      {desktop_folder_.path().string(), true},
      {(desktop_folder_ / "missing.wav").string(), false},
  };
  for (const auto& [path, exists] : cases)
    EXPECT_EQ(ok("speech_verify_audio_file", {{"filePath", path}}), exists) << path;
}

}  // namespace
}  // namespace tavrelo::speech::tests
