#include "services/diagnostics/diagnostic_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "services/diagnostics/database_health.h"
#include "services/diagnostics/log_file_census.h"
#include "services/diagnostics/model_server_status.h"
#include "support/shared_sql.h"
#include "support/temp_dir.h"

namespace tavrelo::diagnostics {
namespace {

namespace fs = std::filesystem;

void write_bytes(const fs::path& path, std::size_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// A data folder "Tavrelo" with its logs folder.
class DiagnosticFolders : public ::testing::Test {
 protected:
  tavrelo::testing::TempDir dir_;
  fs::path data_ = dir_ / "Tavrelo";
  fs::path logs_ = data_ / "logs";
};

TEST_F(DiagnosticFolders, CountsRegularLogFilesAndTheDataFolderLogs) {
  write_bytes(logs_ / "tavrelo.log", 10);
  write_bytes(logs_ / "tavrelo.log.1", 5);
  write_bytes(logs_ / "old" / "tavrelo.log.9", 100);  // a subfolder's file
  fs::create_symlink(logs_ / "tavrelo.log", logs_ / "link.log");
  write_bytes(data_ / "tavrelo.db", 1000);  // not a log

  LogFileCensus census = count_log_files(logs_);
  EXPECT_EQ(census.files, 2u);
  EXPECT_EQ(census.bytes, 15u);
  EXPECT_EQ(census.names, (std::vector<std::string>{"tavrelo.log", "tavrelo.log.1"}));

  write_bytes(data_ / "crash.log", 7);
  write_bytes(data_ / "db_error.log", 3);
  write_bytes(logs_ / "a.log", 1);
  census = count_log_files(logs_);
  EXPECT_EQ(census.files, 5u);
  EXPECT_EQ(census.bytes, 26u);
  EXPECT_EQ(census.names,
            (std::vector<std::string>{"a.log", "crash.log", "db_error.log", "tavrelo.log", "tavrelo.log.1"}));
}

TEST_F(DiagnosticFolders, AMissingLogsFolderStillCountsTheCrashLog) {
  write_bytes(data_ / "crash.log", 7);
  const LogFileCensus census = count_log_files(logs_);
  EXPECT_EQ(census.files, 1u);
  EXPECT_EQ(census.names, std::vector<std::string>{"crash.log"});
}

TEST_F(DiagnosticFolders, KeyMaterialIsNeverCountedWhereverTheLogsLie) {
  // A log folder set up inside the key folder: the bundle still names nothing of what lies there.
  const fs::path keys = data_ / ".keys";
  write_bytes(keys / "user.key", 32);
  write_bytes(keys / "credentials.json", 40);
  write_bytes(data_ / "crash.log", 7);
  const LogFileCensus census = count_log_files(keys);
  EXPECT_EQ(census.files, 1u);
  EXPECT_EQ(census.names, std::vector<std::string>{"crash.log"});
}

TEST(ModelServerStatus, PrefersTheClientsAddressThenTheOlderKey) {
  using Value = std::optional<std::string>;
  const std::tuple<Value, Value, std::string> cases[] = {
      {std::nullopt, std::nullopt, "Default (http://localhost:11434)"},
      {"http://127.0.0.1:8080", std::nullopt, "Configured (http://127.0.0.1:8080)"},
      {std::nullopt, "http://10.0.0.2:11434", "Configured (http://10.0.0.2:11434)"},
      {"http://127.0.0.1:8080", "http://10.0.0.2:11434", "Configured (http://127.0.0.1:8080)"},
      {std::nullopt, "", "Configured ()"},
      {"http://user:pass@127.0.0.1:1/x", std::nullopt, "Configured (http://***@127.0.0.1:1/x)"},
  };
  for (const auto& [url, host, expected] : cases)
    EXPECT_EQ(model_server_status(url, host), expected) << expected;
}

TEST_F(DiagnosticFolders, AFailedIntegrityCheckIsUnhealthyAndMissingTablesCountNothing) {
  fs::create_directories(data_);
  const std::string path = (data_ / "broken.db").string();
  {
    auto connection = database::Connection::open(path).value();
    ASSERT_TRUE(
        connection
            .execute("CREATE TABLE t(a); CREATE INDEX ti ON t(a); INSERT INTO t VALUES (1), (2);"
                     "PRAGMA writable_schema = ON;"
                     "UPDATE sqlite_schema SET sql = 'CREATE INDEX ti ON t(a DESC)' WHERE name = 'ti';")
            .ok());
  }
  auto reopened = database::Connection::open(path).value();
  const DatabaseHealth health = check_database(reopened);
  EXPECT_FALSE(health.healthy);
  EXPECT_EQ(health.snippets, 0u);
  EXPECT_EQ(health.clipboard, 0u);
}

TEST_F(DiagnosticFolders, BeforeTheStorageStartsTheDatabaseReadsHealthyAndEmpty) {
  write_bytes(data_ / "tavrelo.db", 1234);
  write_bytes(logs_ / "tavrelo.log", 10);
  const SystemDiagnosticInfo info = collect_diagnostic_info({logs_, true});
  EXPECT_EQ(info.db_size_bytes, 1234u);
  EXPECT_TRUE(info.db_healthy);
  EXPECT_EQ(info.snippets_count, 0u);
  EXPECT_EQ(info.clipboard_count, 0u);
  EXPECT_TRUE(info.embeddings_ready);
  EXPECT_EQ(info.ollama_status, "Default (http://localhost:11434)");
  EXPECT_EQ(info.os_info, "linux");
  EXPECT_EQ(info.log_dir, logs_.string());
  EXPECT_EQ(info.total_log_files, 1u);

  const SystemDiagnosticInfo no_logger = collect_diagnostic_info({std::nullopt, false});
  EXPECT_EQ(no_logger.log_dir, "");
  EXPECT_EQ(no_logger.total_log_files, 0u);
  EXPECT_EQ(no_logger.db_size_bytes, 0u);
}

// The snapshot of a started storage, whose seed rows are replaced by the test's own.
class DiagnosticsOnStorage : public DiagnosticFolders {
 protected:
  DiagnosticsOnStorage() {
    EXPECT_TRUE(database::initialize_storage(data_).database_ready);
    tavrelo::testing::execute_shared_sql(
        "DELETE FROM snippets;"
        "INSERT INTO snippets (uuid, name, keyword, snippet, group_id, created_at, modified_at, is_deleted) "
        "VALUES "
        "('s1', 'a', ':a', 'x', NULL, 't', 't', 0), ('s2', 'b', ':b', 'y', NULL, 't', 't', 1),"
        "('s3', 'c', ':c', 'z', NULL, 't', 't', 0);"
        "INSERT INTO clipboard_history (content, content_type, created_at, content_hash) VALUES "
        "('one', 'text', 't', 'h1'), ('two', 'text', 't', 'h2'), ('three', 'text', 't', 'h3');");
  }
  ~DiagnosticsOnStorage() override {
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
  }
};

TEST_F(DiagnosticsOnStorage, CountsLiveSnippetsAndClipboardRowsAndReadsTheModelAddress) {
  ASSERT_TRUE(database::write_preference("ollama_host", "http://10.0.0.2:11434").ok());
  SystemDiagnosticInfo info = collect_diagnostic_info({logs_, false});
  EXPECT_TRUE(info.db_healthy);
  EXPECT_EQ(info.snippets_count, 2u);
  EXPECT_EQ(info.clipboard_count, 3u);
  EXPECT_GT(info.db_size_bytes, 0u);
  EXPECT_EQ(info.ollama_status, "Configured (http://10.0.0.2:11434)");

  ASSERT_TRUE(database::write_preference("ollama_url", "http://127.0.0.1:8080").ok());
  EXPECT_EQ(collect_diagnostic_info({logs_, false}).ollama_status, "Configured (http://127.0.0.1:8080)");
}

}  // namespace
}  // namespace tavrelo::diagnostics
