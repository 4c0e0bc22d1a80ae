#include "services/crash/crash_upload.h"

#include <gtest/gtest.h>

#include "services/crash/crash_storage_fixture.h"
#include "fakes/fake_crash_report_server.h"
#include "support/runtime_steps.h"
#include "utils/sha256.h"

namespace tavrelo::crash {
namespace {

using std::chrono::seconds;
using Mode = fakes::FakeCrashReportServer::Mode;

class CrashUploadTest : public tests::CrashStorageTest {
 protected:
  Result<UploadOutcome> upload() { return try_upload({data_dir_, server_.endpoint(), timeout_}, *clock_); }

  // crash.log as last changed `age` before the manual clock's now.
  void age_log(Clock::Duration age) const {
    const auto modified = std::chrono::file_clock::from_sys(clock_->now() - age);
    std::filesystem::last_write_time(
        log_path(), std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(modified));
  }

  void expect_skipped(const std::string& line) {
    auto outcome = upload();
    ASSERT_TRUE(outcome.ok()) << outcome.error_text();
    EXPECT_FALSE(outcome->uploaded);
    EXPECT_EQ(outcome->detail, line);
  }

  fakes::FakeCrashReportServer server_;
  std::chrono::milliseconds timeout_{10'000};
};

TEST_F(CrashUploadTest, SendsTheReportOnceThenEmptiesTheLog) {
  consent("true");
  write_crash("worker stopped");
  age_log(seconds{0});
  const std::string hash = sha256_hex(read_file(log_path()));

  auto outcome = upload();
  ASSERT_TRUE(outcome.ok()) << outcome.error_text();
  EXPECT_TRUE(outcome->uploaded);
  EXPECT_EQ(outcome->detail, hash);
  EXPECT_EQ(read_file(hash_path()), hash);
  EXPECT_EQ(read_file(log_path()), "") << "a new panic starts a new log";

  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].header("content-type"), "application/json");
  const auto body = requests[0].json();
  EXPECT_EQ(body["message"], "worker stopped");
  EXPECT_EQ(body["device_id"], *database::preference_or_none("device_id")) << "the stored id is the one sent";

  expect_skipped("skip: crash.log empty");
  // The log could not be emptied: the same text is recognised by its hash.
  write_crash("worker stopped");
  expect_skipped("skip: already uploaded");
  // Other text under an old hash is a new crash.
  write_crash("worker stopped again");
  EXPECT_TRUE(upload()->uploaded);
  EXPECT_EQ(server_.requests().size(), 2u);
}

TEST_F(CrashUploadTest, EachSkipSendsNothing) {
  struct Case {
    const char* name;
    std::string consent;  // empty: never stored
    bool log_exists;
    std::string log;
    std::string line;
  };
  const Case cases[] = {
      {"no consent stored", "", true, "x", "skip: opt-in disabled"},
      {"consent as other text", "yes", true, "x", "skip: opt-in disabled"},
      {"consent in capitals", "TRUE", true, "x", "skip: opt-in disabled"},
      {"no crash.log", "1", false, "", "skip: no crash.log"},
      {"empty crash.log", "1", true, "", "skip: crash.log empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.consent.empty()) consent(c.consent);
    std::filesystem::remove(log_path());
    if (c.log_exists) write_file(log_path(), c.log);
    ::testing::internal::CaptureStderr();
    expect_skipped(c.line);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[INFO] [CRASH_REPORT] " + c.line + "\n")
        << "skips are logged at INFO";
  }
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(CrashUploadTest, StaleAfterSevenDaysAndNotAtThem) {
  consent("true");
  struct Case {
    Clock::Duration age;
    bool sent;
  };
  const Case cases[] = {{seconds{604'800}, true}, {seconds{604'801}, false}, {-seconds{3'600}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::chrono::duration_cast<seconds>(c.age).count());
    write_crash("crash aged " + std::to_string(c.age.count()));
    age_log(c.age);
    auto outcome = upload();
    ASSERT_TRUE(outcome.ok()) << outcome.error_text();
    EXPECT_EQ(outcome->uploaded, c.sent);
    if (!c.sent) {
      EXPECT_EQ(outcome->detail, "skip: crash.log stale (>7d)");
    }
  }
}

TEST_F(CrashUploadTest, RefusedOrUnansweredUploadsLeaveEverythingForTheNextStart) {
  consent("true");
  struct Case {
    Mode mode;
    std::string error_part;
  };
  const Case cases[] = {
      {Mode::moved, "upload failed status=301"},
      {Mode::fail, "upload failed status=500"},
      {Mode::never_answer, "operation timed out"},
  };
  timeout_ = std::chrono::milliseconds(300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error_part);
    server_.set_mode(c.mode);
    write_crash("crash under " + c.error_part);
    age_log(seconds{0});
    const std::string before = read_file(log_path());
    auto outcome = upload();
    ASSERT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error_text().find(c.error_part), std::string::npos) << outcome.error_text();
    EXPECT_EQ(read_file(log_path()), before);
    EXPECT_FALSE(std::filesystem::exists(hash_path()));
  }
  EXPECT_EQ(server_.requests().size(), 3u) << "a redirect is not followed";
}

TEST_F(CrashUploadTest, StartupAttemptWaitsTwoSecondsOnTheProcessClock) {
  consent("true");
  write_crash("at start-up");
  age_log(seconds{0});
  runtime::Runtime runtime(1, 1, clock_);
  upload_pending_crash_at_startup(runtime, {data_dir_, server_.endpoint()});
  tavrelo::testing::advance_and_run_due(*clock_, runtime, std::chrono::milliseconds(1'999));
  EXPECT_TRUE(server_.requests().empty());
  tavrelo::testing::advance_and_run_due(*clock_, runtime, std::chrono::milliseconds(1));
  EXPECT_EQ(server_.requests().size(), 1u);
}

}  // namespace
}  // namespace tavrelo::crash
