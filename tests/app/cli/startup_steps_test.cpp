#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>

#include "database/autostart_entry.h"
#include "database/connection.h"
#include "platform/local/file_registry.h"
#include "support/file_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;

// The background start-up of the real program, as a sim run (the same start-up as the run mode)
// leaves it in the data folder and the simulated user's registry.
class StartUpStepsTest : public ::testing::Test {
 protected:
  void start_at(const std::string& now) {
    const auto output = program_.run({"sim", "--data-dir", data_.string(), "--now", now}, "");
    ASSERT_EQ(output.exit_code, 0) << output.err;
  }
  void invoke(const std::string& command) {
    const auto output = program_.run({"invoke", command, "--data-dir", data_.string()});
    ASSERT_EQ(output.exit_code, 0) << command << ": " << output.err;
  }

  std::string installation_date() {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    EXPECT_TRUE(connection.ok());
    if (!connection) return "";
    auto statement = connection->prepare("SELECT value FROM preferences WHERE key = 'installation_date'");
    EXPECT_TRUE(statement.ok());
    return statement && statement->step().value_or(false) ? statement->column_text(0) : "<none>";
  }

  std::optional<std::string> autostart_entry() {
    platform::local::FileRegistry registry(data_ / "sim-profile" / "registry.json");
    auto value = registry.read(database::kAutostartRunKey, database::kAutostartValueName);
    EXPECT_TRUE(value.ok());
    if (!value.ok() || !value->has_value()) return std::nullopt;
    return std::get<std::string>(**value);
  }

  ProgramRunner program_;
  TempDir folder_;
  fs::path data_ = folder_ / "data";
  // A log-in start opens the data folder this one was given.
  const std::string own_entry_ = "\"" + fs::canonical(TAVRELO_BINARY).string() +
                                 "\" --autostart --data-dir \"" + fs::absolute(data_).string() + "\"";
};

TEST_F(StartUpStepsTest, FirstStartRecordsTheDateOnceAndTheEntryUntilSwitchedOff) {
  start_at("2026-03-01T10:00:00Z");
  const std::string first_date = installation_date();
  EXPECT_TRUE(first_date.starts_with("2026-03-01T10:00:0")) << first_date;
  EXPECT_TRUE(first_date.ends_with("+00:00")) << first_date;
  EXPECT_EQ(autostart_entry(), own_entry_);
  const std::string log = file_text(data_ / "logs" / "tavrelo.log");
  EXPECT_NE(log.find("[INPUT-TRACKING] Passive input tracking active (no extra hook)"), std::string::npos)
      << log;
  EXPECT_NE(log.find("[EMBED] Embedding cache warmed in background — semantic search now available"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[SUPERVISOR] Thread 'embed-cache-init' completed normally."), std::string::npos) << log;

  invoke("disable_auto_startup");
  start_at("2027-06-01T08:00:00Z");
  EXPECT_EQ(installation_date(), first_date);
  EXPECT_EQ(autostart_entry(), std::nullopt);

  invoke("enable_auto_startup");
  EXPECT_EQ(autostart_entry(), own_entry_);
}

TEST_F(StartUpStepsTest, AnEntryThatCannotBeWrittenIsReportedAndTheStartGoesOn) {
  fs::create_directories(data_ / "sim-profile" / "registry.json");  // unreadable as a registry
  start_at("2026-03-01T10:00:00Z");
  const std::string log = file_text(data_ / "logs" / "tavrelo.log");
  EXPECT_NE(
      log.find("[WARN] [tavrelo_lib::setup::init] [AUTOSTART] Failed to enable auto-startup e=Failed to "
               "write registry value: "),
      std::string::npos)
      << log;
  EXPECT_TRUE(installation_date().starts_with("2026-03-01T10:00:0"));
}

}  // namespace
}  // namespace tavrelo::testing
