#include "commands/system/crash_commands.h"

#include <gtest/gtest.h>

#include "services/crash/crash_storage_fixture.h"
#include "utils/random.h"

namespace tavrelo::crash {
namespace {

using CrashCommandsTest = tests::CrashStorageTest;

TEST_F(CrashCommandsTest, PendingReportIsNullWithoutALogAndCreatesTheDeviceId) {
  ASSERT_FALSE(database::preference_or_none("device_id"));
  EXPECT_EQ(ok("get_pending_crash_report"), Json(nullptr));
  const auto created = database::preference_or_none("device_id");
  ASSERT_TRUE(created);
  EXPECT_TRUE(is_uuid_text(*created));

  write_file(log_path(), "");
  EXPECT_EQ(ok("get_pending_crash_report"), Json(nullptr)) << "an empty log has nothing pending";
  write_crash("hook saw this");
  const Json report = ok("get_pending_crash_report");
  EXPECT_EQ(report["message"], "hook saw this");
  EXPECT_EQ(report["device_id"], *created) << "the id is kept once made";
}

TEST_F(CrashCommandsTest, BlankStoredDeviceIdIsReplaced) {
  EXPECT_TRUE(database::write_preference("device_id", "  ").ok());
  write_crash("m");
  const Json report = ok("get_pending_crash_report");
  EXPECT_TRUE(is_uuid_text(report["device_id"].get<std::string>()));
  EXPECT_EQ(report["device_id"], *database::preference_or_none("device_id"));
}

TEST_F(CrashCommandsTest, CrashLogContentsReadWithReplacementCharacters) {
  EXPECT_EQ(call("get_crash_log_contents").error_text(), "no crash log");
  write_file(log_path(), "\xA9half\n");
  EXPECT_EQ(ok("get_crash_log_contents"), Json("\xEF\xBF\xBDhalf\n"));
}

TEST_F(CrashCommandsTest, ConsentIsStoredAndOnlyTrueOrOneCounts) {
  EXPECT_EQ(ok("get_crash_report_opt_in"), Json(false)) << "nothing stored: no consent";
  EXPECT_EQ(ok("set_crash_report_opt_in", {{"enabled", true}}), Json(nullptr));
  EXPECT_EQ(database::preference_or_none("crash_reporting_enabled"), "true");
  EXPECT_EQ(ok("get_crash_report_opt_in"), Json(true));
  ok("set_crash_report_opt_in", {{"enabled", false}});
  EXPECT_EQ(database::preference_or_none("crash_reporting_enabled"), "false");

  struct Case {
    std::string stored;
    bool consent;
  };
  const Case cases[] = {{"1", true},      {"true", true}, {"True", false},
                        {" true", false}, {"yes", false}, {"", false}};
  for (const Case& c : cases) {
    consent(c.stored);
    EXPECT_EQ(ok("get_crash_report_opt_in"), Json(c.consent)) << '"' << c.stored << '"';
  }
  EXPECT_NE(call("set_crash_report_opt_in", {{"enabled", "yes"}}).error_text().find("invalid type"),
            std::string::npos);
}

TEST_F(CrashCommandsTest, UploadNowNeedsConsentAndIsNullWhenSkipped) {
  write_crash("never sent");
  EXPECT_EQ(call("upload_crash_report_now").error_text(), "Crash reporting is disabled (opt-in required)");
  consent("true");
  write_file(log_path(), "");
  EXPECT_EQ(ok("upload_crash_report_now"), Json(nullptr)) << "nothing to send: skipped, before any request";
}

}  // namespace
}  // namespace tavrelo::crash
