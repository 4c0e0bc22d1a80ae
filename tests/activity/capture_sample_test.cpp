#include "activity/capture/capture_sample.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "activity/capture/capture_rules.h"
#include "activity/input_counters.h"
#include "activity/store/activity_database.h"
#include "platform/image_codec.h"
#include "platform/sim/sim_desktop.h"
#include "platform/unicode.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "utils/rfc3339.h"
#include "utils/sha256.h"

namespace tavrelo::activity {
namespace {

TEST(TypingLabels, FollowTheDefaultRuleUnlessTheHoursBaselineMarksAPeakOrAPacedSample) {
  struct Case {
    std::uint32_t keys, deletions, seconds;
    std::optional<TypingBaseline> baseline;
    std::string label;
  };
  const Case cases[] = {
      {150, 30, 60, TypingBaseline{30, 0.2},
       "Iterative Editing / Refactoring (Baseline for 14:00 is 30 WPM)"},
      {200, 0, 60, TypingBaseline{40, 0}, "Flow State (Deep Work) (Baseline for 14:00 is 40 WPM)"},
      {50, 0, 60, std::nullopt, "Reading/Thinking"},
      {55, 0, 60, std::nullopt, "Steady Typing"},
      {150, 0, 60, std::nullopt, "Steady Typing"},  // exactly 30 is not above 30
      {300, 15, 120, TypingBaseline{22.5, 0.0875}, "Hyper Focus / Peak Flow (Baseline for 14:00 is 22 WPM)"},
      {50, 10, 60, TypingBaseline{17.5, 0.125}, "Paced Reading / Thinking (Baseline for 14:00 is 17 WPM)"},
      // A baseline of 5 WPM or less never marks a sample.
      {100, 0, 60, TypingBaseline{5, 0.5}, "Steady Typing (Baseline for 14:00 is 5 WPM)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto ratio = static_cast<float>(c.deletions) / static_cast<float>(c.keys);
    EXPECT_EQ(typing_label(words_per_minute(c.keys, c.seconds), ratio, c.baseline, 14), c.label);
  }
  EXPECT_EQ(words_per_minute(40, 0), 0u);
  EXPECT_EQ(words_per_minute(150, 60), 30u);
  EXPECT_EQ(words_per_minute(7, 61), 1u);  // 1.377... truncated
  EXPECT_EQ(pointer_label(6), "Navigating/Reviewing");
  EXPECT_EQ(pointer_label(5), "Neutral");
}

TEST(CaptureRules, DomainsCategoriesAndPrivacyWords) {
  EXPECT_EQ(domain_of(" https://User:pw@Docs.Google.COM.:443/d/1?x#y "), "docs.google.com");
  EXPECT_EQ(domain_of("mail.example.org/inbox"), "mail.example.org");
  EXPECT_EQ(domain_of("http://intranet/wiki"), std::nullopt);
  EXPECT_EQ(domain_of("https://..."), std::nullopt);

  EXPECT_EQ(category_of("docs.google.com", "chrome.exe"), "Productivity");
  EXPECT_EQ(category_of("acme.atlassian.net", "x.exe"), "Unknown");
  EXPECT_EQ(category_of("acme-jira.example.com", "x.exe"), "Productivity");
  EXPECT_EQ(category_of("www.youtube.com", "firefox.exe"), "Entertainment");
  EXPECT_EQ(category_of("gist.github.com", "x.exe"), "Development");
  EXPECT_EQ(category_of("example.org", "Firefox.exe"), "Browsing");
  EXPECT_EQ(category_of(std::nullopt, "Code.exe"), "Development");
  EXPECT_EQ(category_of(std::nullopt, "Slack.exe"), "Communication");
  EXPECT_EQ(category_of(std::nullopt, "notepad.exe"), "Unknown");

  struct Privacy {
    const char* app;
    const char* title;
    std::optional<std::string> reason;
  };
  const Privacy cases[] = {
      {"msedge.exe", "News - InPrivate", "private_browsing"},
      {"chrome.exe", "Tab (Incognito)", "private_browsing"},
      {"KeePassXC.exe", "Vault", "sensitive_app"},
      {"notes.exe", "Cambridge trip", "sensitive_app"},  // "bri" inside a word still counts
      {"chrome.exe", "Online BANKING", "sensitive_app"},
      {"notes.exe", "Shopping list", std::nullopt},
  };
  for (const Privacy& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(privacy_reason(c.app, c.title), c.reason);
  }
}

// A baseline JFIF frame whose three components are all sampled 1x1, with the standard's example
// tables scaled for quality 80: their first entries 16 and 17 become 6 and 7.
void expect_baseline_full_colour_quality_80(const std::vector<std::uint8_t>& jpeg) {
  const auto marker = [&](std::uint8_t code) {
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
      if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
    return jpeg.size();
  };
  EXPECT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 10), "JFIF");
  const std::size_t frame = marker(0xC0);
  ASSERT_LT(frame + 19, jpeg.size()) << "no baseline frame";
  ASSERT_EQ(jpeg[frame + 9], 3);
  for (int component = 0; component < 3; ++component) EXPECT_EQ(jpeg[frame + 11 + component * 3], 0x11);
  std::vector<std::uint8_t> first_entries;
  for (std::size_t i = marker(0xDB); i + 4 < jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB;) {
    const std::size_t length = jpeg[i + 2] << 8 | jpeg[i + 3];
    for (std::size_t table = i + 4; table < i + 2 + length; table += 65) first_entries.push_back(jpeg[table + 1]);
    i += 2 + length;
  }
  EXPECT_EQ(first_entries, (std::vector<std::uint8_t>{6, 7}));
}

class CaptureSampleTest : public ::testing::Test {
 protected:
  CaptureSampleTest() {
    set_process_clock(clock_);
    take_input_counters();
    // A small screen keeps each sample's encoding quick.
    desktop_->set_monitors({platform::Monitor{"one", {0, 0, 320, 200}, {0, 0, 320, 200}, 1.0, true}});
  }
  ~CaptureSampleTest() override { set_process_clock(std::make_shared<RealClock>()); }

  platform::sim::AppInfo start(std::string exe, std::u16string title,
                               std::optional<std::string> address = {}) {
    platform::sim::AppSetup setup;
    setup.exe_name = std::move(exe);
    setup.title = std::move(title);
    setup.browser_address = std::move(address);
    setup.area = {10, 10, 200, 150};
    return desktop_->create_app(std::move(setup));
  }

  Result<CaptureOutcome> sample() {
    return capture_activity_sample(state_, db_.connection(), {*platform_, *clock_, data_dir(), files_});
  }

  static void type(int keys, int deletions) {
    for (int i = 0; i < keys; ++i) record_keystroke(i < deletions);
  }

  std::vector<std::vector<std::optional<std::string>>> rows(const std::string& sql) {
    auto query = db_.connection().prepare(sql).value();
    std::vector<std::vector<std::optional<std::string>>> result;
    while (query.step().value()) {
      std::vector<std::optional<std::string>> row;
      for (int column = 0; !query.column_name(column).empty(); ++column)
        row.push_back(query.column_optional_text(column));
      result.push_back(std::move(row));
    }
    return result;
  }
  std::vector<std::optional<std::string>> health() {
    return rows("SELECT activity_status, last_error_code, pending_count FROM runtime_health").at(0);
  }

  std::filesystem::path data_dir() const { return temp_ / "data"; }

  testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_ =
      std::make_shared<ManualClock>(parse_rfc3339("2026-03-10T14:20:00+00:00").value());
  std::unique_ptr<platform::Platform> platform_ = testing::make_sim_platform(temp_, clock_);
  platform::sim::SimDesktop* desktop_ = platform_->sim();
  ActivityKey key_{std::vector<std::uint8_t>(32, 0x5A)};
  EncryptedDatabase db_ = open_activity_db(activity_db_path(data_dir()).value(), key_).value();
  ScreenshotFiles files_{data_dir(), key_};
  CaptureState state_;
};

TEST_F(CaptureSampleTest, AnAllowedSampleWritesItsTwoEventsAndQueuesItsSealedScreenshot) {
  start("chrome.exe", u"Budget – Sheets", "https://me@Docs.Google.com:443/d/1");
  type(150, 30);
  clock_->advance(std::chrono::seconds(60));

  EXPECT_EQ(sample().value(), (CaptureOutcome{2, 1, 0, false}));

  using Row = std::vector<std::optional<std::string>>;
  EXPECT_EQ(
      rows("SELECT app_name, window_title, tab_title, browser_domain, active_file_title, event_type, "
           "event_value, privacy_level, timestamp_start, timestamp_end, created_at FROM raw_events ORDER BY "
           "id"),
      (std::vector<Row>{
          {"chrome.exe", "Budget – Sheets", std::nullopt, "docs.google.com", std::nullopt, "active_window",
           "category:Productivity", "safe", "2026-03-10T14:21:00+00:00", "2026-03-10T14:21:00+00:00",
           "2026-03-10T14:21:00+00:00"},
          {"chrome.exe", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "input_density",
           "keystrokes:150;mouse:0;seconds:60;backspaces:30;wpm:30;sentiment:Iterative Editing / "
           "Refactoring (Baseline for 14:00 is 30 WPM)",
           "safe", "2026-03-10T14:21:00+00:00", "2026-03-10T14:21:00+00:00", "2026-03-10T14:21:00+00:00"}}));

  const auto queued = rows(
      "SELECT screenshot_ref_hash, encrypted_file_path, status, retry_count, last_error_code, created_at, "
      "updated_at, expires_at, privacy_level FROM processing_queue");
  ASSERT_EQ(queued.size(), 1u);
  const std::string hash = queued[0][0].value();
  EXPECT_EQ(queued[0], (Row{hash, std::nullopt, "pending", "0", std::nullopt, "2026-03-10T14:21:00+00:00",
                            "2026-03-10T14:21:00+00:00", "2026-03-11T14:21:00+00:00", "safe"}));
  EXPECT_EQ(health(), (Row{"running", std::nullopt, "1"}));

  // The file opens only with the key; inside is the JPEG whose digest names it.
  const auto path = data_dir() / "screenshots" / (hash + ".jpg");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const auto jpeg = files_.read(hash + ".jpg").value();
  ASSERT_GE(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(sha256_hex(std::span<const std::uint8_t>(jpeg)), hash);
  expect_baseline_full_colour_quality_80(jpeg);
  const auto picture = platform::decode_image(jpeg).value();
  EXPECT_EQ(picture.width, 320u);
  EXPECT_EQ(picture.height, 200u);
  EXPECT_FALSE(
      ScreenshotFiles(data_dir(), ActivityKey(std::vector<std::uint8_t>(32, 1))).read(hash + ".jpg").ok());
}

TEST_F(CaptureSampleTest, AWithheldSampleLeavesOnlyItsPrivacyRowWithHashes) {
  start("msedge.exe", u"Bank statement - InPrivate", "https://bank.example.com");
  type(3, 0);
  EXPECT_EQ(sample().value(), (CaptureOutcome{0, 0, 1, false}));

  const auto withheld = rows(
      "SELECT timestamp, action_type, reason_code, app_name, window_title_hash, privacy_level, "
      "screenshot_ref_hash, created_at FROM privacy_actions");
  ASSERT_EQ(withheld.size(), 1u);
  EXPECT_EQ(withheld[0][1], "skipped");
  EXPECT_EQ(withheld[0][2], "private_browsing");
  EXPECT_EQ(withheld[0][3], "msedge.exe");
  EXPECT_EQ(withheld[0][4], sha256_hex("Bank statement - InPrivate"));
  EXPECT_EQ(withheld[0][5], "sensitive");
  ASSERT_TRUE(withheld[0][6]);
  EXPECT_EQ(withheld[0][6]->size(), 64u);
  EXPECT_EQ(withheld[0][0], withheld[0][7]);
  EXPECT_TRUE(rows("SELECT id FROM raw_events").empty());
  EXPECT_TRUE(rows("SELECT id FROM processing_queue").empty());
  EXPECT_FALSE(std::filesystem::exists(data_dir() / "screenshots"));
}

TEST_F(CaptureSampleTest, AFocusChangeCountsOnlyOnceItHasLastedHalfASecond) {
  start("notes.exe", u"Notes");
  EXPECT_EQ(sample().value().events_written, 2);
  start("code.exe", u"main.cpp");
  clock_->advance(std::chrono::milliseconds(499));
  type(4, 0);
  EXPECT_EQ(sample().value(), CaptureOutcome{});
  EXPECT_EQ(health(), (std::vector<std::optional<std::string>>{"idle", "window_focus_debounced", "1"}));
  EXPECT_EQ(rows("SELECT id FROM raw_events").size(), 2u);

  clock_->advance(std::chrono::milliseconds(1));
  const auto outcome = sample().value();
  EXPECT_EQ(outcome.events_written, 2);
  EXPECT_TRUE(outcome.idle);  // the keys of the debounced sample went with it
  // The same app again is never debounced.
  EXPECT_EQ(sample().value().events_written, 2);
}

TEST_F(CaptureSampleTest, AnIdleSampleOfTheSameScreenIsNotQueuedAgainButStillRecorded) {
  start("notes.exe", u"Notes");
  EXPECT_EQ(sample().value().screenshot_queued, 1);
  clock_->advance(std::chrono::seconds(10));
  EXPECT_EQ(sample().value(), (CaptureOutcome{2, 0, 0, true}));
  EXPECT_EQ(rows("SELECT event_value FROM raw_events ORDER BY id DESC LIMIT 1")[0][0],
            "keystrokes:0;mouse:0;seconds:10;backspaces:0;wpm:0;sentiment:Neutral");
  // Six clicks are input: the same screen is kept again, and no baseline is touched.
  for (int i = 0; i < 6; ++i) record_pointer_event();
  EXPECT_EQ(sample().value(), (CaptureOutcome{2, 1, 0, false}));
  EXPECT_EQ(rows("SELECT event_value FROM raw_events ORDER BY id DESC LIMIT 1")[0][0],
            "keystrokes:0;mouse:6;seconds:0;backspaces:0;wpm:0;sentiment:Navigating/Reviewing");
  EXPECT_TRUE(rows("SELECT hour_of_day FROM circadian_baselines").empty());
  EXPECT_EQ(rows("SELECT id FROM processing_queue").size(), 2u);
}

TEST_F(CaptureSampleTest, TheHoursBaselineGrowsWithEverySampleIncludingTheCurrentOne) {
  start("code.exe", u"main.cpp");
  for (int i = 0; i < 3; ++i) {
    type(100, 10);  // 20 WPM, ratio 0.1
    clock_->advance(std::chrono::seconds(60));
    ASSERT_TRUE(sample().ok());
  }
  type(300, 15);  // 30 WPM, ratio 0.05
  clock_->advance(std::chrono::seconds(120));
  ASSERT_TRUE(sample().ok());
  EXPECT_EQ(
      rows("SELECT event_value FROM raw_events ORDER BY id DESC LIMIT 1")[0][0],
      "keystrokes:300;mouse:0;seconds:120;backspaces:15;wpm:30;sentiment:Hyper Focus / Peak Flow (Baseline "
      "for 14:00 is 22 WPM)");
  EXPECT_EQ(rows("SELECT hour_of_day, samples_count FROM circadian_baselines"),
            (std::vector<std::vector<std::optional<std::string>>>{{"14", "4"}}));
}

TEST_F(CaptureSampleTest, NoWindowInFrontSkipsTheSampleAndKeepsTheInputForTheNext) {
  const auto app = start("notes.exe", u"Notes");
  desktop_->close_window(app.window);
  type(5, 0);
  EXPECT_EQ(sample().value(), CaptureOutcome{});
  EXPECT_EQ(health(), (std::vector<std::optional<std::string>>{"idle", "no_active_window", "0"}));
  start("notes.exe", u"Notes");
  clock_->advance(std::chrono::seconds(30));
  EXPECT_EQ(sample().value().idle, false);
  EXPECT_EQ(
      rows("SELECT event_value FROM raw_events WHERE event_type = 'input_density'")[0][0],
      "keystrokes:5;mouse:0;seconds:30;backspaces:0;wpm:2;sentiment:Reading/Thinking (Baseline for 14:00 is "
      "2 WPM)");
}

TEST_F(CaptureSampleTest, AFailedScreenCaptureOnlyLosesTheScreenshot) {
  start("notes.exe", u"Notes");
  desktop_->refuse_captures(1);
  EXPECT_EQ(sample().value(), (CaptureOutcome{2, 0, 0, true}));
  EXPECT_EQ(sample().value(), (CaptureOutcome{2, 1, 0, true}));
  desktop_->fail_screen_capture(true);
  type(1, 0);
  EXPECT_EQ(sample().value(), (CaptureOutcome{2, 0, 0, false}));
  EXPECT_EQ(rows("SELECT id FROM processing_queue").size(), 1u);
}

// The opening the JPEG encoder writes. All of it, not just the first marker: three bytes also turn
// up by chance in sealed data (about once in a hundred runs here).
const std::string jpeg_opening("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);

// Bytes of the window title or of a JPEG, as they would lie in a file written in the clear.
bool holds_in_clear(const std::filesystem::path& file, const std::string& title) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string content = bytes.str();
  return content.find(title) != std::string::npos || content.find(jpeg_opening) != std::string::npos;
}

TEST_F(CaptureSampleTest, NoActivityOrScreenshotFileHoldsTheTitleOrAPictureInTheClear) {
  const platform::RgbaImage pixel{1, 1, {40, 80, 120, 255}};
  const auto written = platform::encode_jpeg(pixel, 80).value();
  ASSERT_EQ(std::string(written.begin(), written.begin() + 11), jpeg_opening);

  const std::string title = "Quarterly plan for Zanzibar";
  start("chrome.exe", platform::utf8_to_utf16(title), "https://notion.so/plan");
  type(20, 2);
  ASSERT_EQ(sample().value().screenshot_queued, 1);
  start("KeePass.exe", platform::utf8_to_utf16(title));
  clock_->advance(std::chrono::seconds(1));
  ASSERT_EQ(sample().value().privacy_withheld, 1);
  int files = 0;
  for (const auto& folder : {data_dir() / "activity", data_dir() / "screenshots"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      EXPECT_FALSE(holds_in_clear(entry.path(), title)) << entry.path();
    }
  }
  EXPECT_GE(files, 3);  // the database, the capture log and the screenshot
}

}  // namespace
}  // namespace tavrelo::activity
