#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/sim_program_fixture.h"

// The log and diagnostics commands as `tavrelo invoke` runs them: each run is a new process with
// the data folder's log open, so nothing but the files carries over between runs.
namespace tavrelo::testing {
namespace {

using nlohmann::json;
// Answers are parsed keeping their key order.
using ordered = nlohmann::ordered_json;

class LogsCli : public SimProgramTest {
 protected:
  void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string log_text() {
    std::ifstream file(data_ / "logs" / "tavrelo.log");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  json logs(const json& args) { return json::parse(invoke("get_system_logs", args)); }
  std::vector<std::string> keys(const ordered& object) {
    std::vector<std::string> names;
    for (const auto& [key, value] : object.items()) names.push_back(key);
    return names;
  }
};

TEST_F(LogsCli, SetLogLevelAcceptsAnyCaseAndRejectsOtherWordsAsGiven) {
  EXPECT_EQ(invoke("set_log_level", {{"level", "tRaCe"}}), "null\n");
  EXPECT_NE(log_text().find("] [INFO] [SYSTEM] Log level dynamically set to TRACE\n"), std::string::npos);

  const auto rejected =
      program_.run({"invoke", "set_log_level", R"({"level":"Loud"})", "--data-dir", data_.string()});
  EXPECT_NE(rejected.exit_code, 0);
  EXPECT_EQ(rejected.err, "Invalid log level: Loud. Must be one of: ERROR, WARN, INFO, DEBUG, TRACE, ALL\n");
}

TEST_F(LogsCli, ReadsTheNamedFileOnlyFromItsOwnFolder) {
  write(data_ / "crash.log", "[2026-01-01 00:00:00.000] [PANIC] [crash] first\n[t] [PANIC] [crash] second\n");
  write(data_ / "secret.txt", "[t] [INFO] [x] not a log\n");
  write(data_ / "logs" / "tavrelo.log.1", "[t] [INFO] [x] older\n");

  EXPECT_EQ(
      logs({{"fileName", "../crash.log"}}),
      json::parse(
          R"([{"timestamp":"2026-01-01 00:00:00.000","level":"PANIC","target":"crash","message":"first"},
                            {"timestamp":"t","level":"PANIC","target":"crash","message":"second"}])"));
  EXPECT_EQ(logs({{"fileName", "crash.log"}, {"limit", 0}}).size(), 1u);
  EXPECT_EQ(logs({{"fileName", "../secret.txt"}}), json::array());
  EXPECT_EQ(logs({{"fileName", "../logs/tavrelo.log.1"}, {"search", "OLD"}})[0]["message"], "older");
}

TEST_F(LogsCli, ClearingTwiceDeletesTheLogsAndThenOnlyTheNewFile) {
  invoke("client_log", {{"level", "info"}, {"scope", "page"}, {"message", "before"}});
  write(data_ / "logs" / "tavrelo.log.1", "old");
  write(data_ / "crash.log", "crash");

  EXPECT_EQ(invoke("clear_system_logs", json::object()), "2\n");
  EXPECT_EQ(invoke("clear_system_logs", json::object()), "1\n");
  EXPECT_TRUE(std::filesystem::exists(data_ / "crash.log"));
  const json entries = logs({{"scope", "system"}});
  ASSERT_EQ(entries.size(), 1u) << entries;
  EXPECT_EQ(entries[0]["message"], "System logs were cleared by user demand");
}

TEST_F(LogsCli, OpenLogFolderHandsTheFolderToTheDesktop) {
  EXPECT_EQ(invoke("open_log_folder", json::object()), "null\n");
}

TEST_F(LogsCli, DiagnosticInfoNamesThisSystemAndTheModelAddressThePagesStore) {
  write(data_ / "crash.log", "[t] [PANIC] [crash] boom\n");
  invoke("set_preference", {{"key", "ollama_host"}, {"value", "http://10.0.0.2:11434"}});
  invoke("set_preference", {{"key", "ollama_url"}, {"value", "http://127.0.0.1:11500"}});

  const ordered info = ordered::parse(invoke("get_system_diagnostic_info", json::object()));
  EXPECT_EQ(keys(info), (std::vector<std::string>{"app_version", "os_info", "arch", "log_dir",
                                                  "total_log_files", "total_log_bytes", "available_log_files",
                                                  "db_size_bytes", "db_healthy", "snippets_count",
                                                  "clipboard_count", "embeddings_ready", "ollama_status"}));
  EXPECT_EQ(info["os_info"], "linux");
  EXPECT_EQ(info["log_dir"], (data_ / "logs").string());
  EXPECT_EQ(info["available_log_files"], ordered::parse(R"(["crash.log", "tavrelo.log"])"));
  EXPECT_EQ(info["db_healthy"], true);
  EXPECT_GT(info["db_size_bytes"].get<std::uint64_t>(), 0u);
  EXPECT_EQ(info["ollama_status"], "Configured (http://127.0.0.1:11500)");
}

TEST_F(LogsCli, TheBundleIsSortedJsonTextWithTheRecentLogs) {
  write(data_ / "crash.log", "[t] [PANIC] [crash] boom\n");
  invoke("client_log", {{"level", "warn"}, {"scope", "page"}, {"message", "for the bundle"}});

  const json text = json::parse(invoke("export_diagnostic_bundle", json::object()));
  ASSERT_TRUE(text.is_string());
  EXPECT_EQ(text.get<std::string>().substr(0, 20), "{\n  \"active_logs\": [");
  const ordered bundle = ordered::parse(text.get<std::string>());
  EXPECT_EQ(keys(bundle), (std::vector<std::string>{"active_logs", "crash_logs", "diagnostic_info",
                                                    "recent_logs_count", "timestamp"}));
  EXPECT_EQ(bundle["recent_logs_count"], bundle["active_logs"].size());
  // The bundling run's own start lines may or may not have reached the file after the page's line.
  const auto& active = bundle["active_logs"];
  EXPECT_NE(std::find_if(active.begin(), active.end(),
                         [](const ordered& entry) { return entry["message"] == "for the bundle"; }),
            active.end())
      << active;
  EXPECT_EQ(bundle["crash_logs"][0]["message"], "boom");
  EXPECT_EQ(keys(bundle["diagnostic_info"]).front(), "app_version");
  EXPECT_EQ(keys(bundle["diagnostic_info"]).back(), "total_log_files");
}

}  // namespace
}  // namespace tavrelo::testing
