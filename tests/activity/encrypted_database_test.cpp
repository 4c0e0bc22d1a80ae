#include "activity/cipher/encrypted_database.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace tavrelo::activity {
namespace {

constexpr std::string_view secret_label = "quarterly-plan-for-the-board";

std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

CipherKey raw_key(std::uint8_t fill = 0x42) {
  std::array<std::uint8_t, 32> bytes{};
  bytes.fill(fill);
  return CipherKey::raw(bytes);
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class EncryptedDatabaseTest : public ::testing::Test {
 protected:
  EncryptedDatabase open(const CipherKey& key) {
    auto database = EncryptedDatabase::open(path, key);
    EXPECT_TRUE(database.ok()) << (database.ok() ? "" : database.error_text());
    return std::move(*database);
  }

  static void write_labels(database::Connection& connection, int count) {
    ASSERT_TRUE(
        connection.execute("CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, label TEXT)").ok());
    ASSERT_TRUE(in_transaction(connection, [&]() -> Status {
                  auto insert = connection.prepare("INSERT INTO events (label) VALUES (?1)");
                  TAVRELO_TRY(insert);
                  for (int row = 0; row < count; ++row) {
                    TAVRELO_TRY(insert->bind_text(1, std::string(secret_label) + std::to_string(row)));
                    TAVRELO_TRY(insert->run());
                    insert->reset();
                  }
                  return {};
                }).ok());
  }

  static Result<std::int64_t> count_labels(database::Connection& connection) {
    auto query = connection.prepare("SELECT count(*) FROM events WHERE label LIKE 'quarterly-plan%'");
    TAVRELO_TRY(query);
    auto row = query->step();
    TAVRELO_TRY(row);
    return query->column_int64(0);
  }

  static std::string integrity(database::Connection& connection) {
    auto query = connection.prepare("PRAGMA integrity_check");
    if (!query) return query.error_text();
    auto row = query->step();
    if (!row) return row.error_text();
    return query->column_text(0);
  }

  testing::TempDir folder;
  std::filesystem::path path = folder / "activity.db";
};

TEST_F(EncryptedDatabaseTest, RowsSurviveReopeningUnderRawKeyAndPassphrase) {
  const std::vector<std::uint8_t> words = bytes_of("correct horse battery staple");
  for (const CipherKey& key : {raw_key(), CipherKey::passphrase(words)}) {
    std::filesystem::remove(path);
    {
      auto database = open(key);
      ASSERT_TRUE(database.connection().execute("PRAGMA journal_mode=WAL").ok());
      write_labels(database.connection(), 500);
    }
    auto reopened = open(key);
    EXPECT_EQ(count_labels(reopened.connection()).value(), 500);
    EXPECT_EQ(integrity(reopened.connection()), "ok");
  }
}

TEST_F(EncryptedDatabaseTest, FileIsWholeSealedPagesThatPlainSqliteRefuses) {
  {
    auto database = open(raw_key());
    ASSERT_TRUE(database.connection().execute("PRAGMA journal_mode=WAL").ok());
    write_labels(database.connection(), 200);
  }
  EXPECT_FALSE(std::filesystem::exists(path.string() + "-wal") &&
               std::filesystem::file_size(path.string() + "-wal") > 0)
      << "closing checkpoints and empties the log";
  const std::string stored = file_bytes(path);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.size() % PageCipher::page_size, 0U);
  EXPECT_NE(stored.rfind("SQLite format 3", 0), 0U);
  EXPECT_EQ(stored.find(secret_label), std::string::npos);

  auto plain = database::Connection::open(path.string());
  ASSERT_TRUE(plain.ok());
  const Status read = plain->execute("SELECT count(*) FROM sqlite_master");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error_text(), "file is not a database");
}

TEST_F(EncryptedDatabaseTest, WrongKeyIsNotADatabase) {
  { write_labels(open(raw_key(0x01)).connection(), 10); }
  const std::vector<std::uint8_t> words = bytes_of("guess");
  for (const CipherKey& wrong : {raw_key(0x02), CipherKey::passphrase(words)}) {
    auto database = EncryptedDatabase::open(path, wrong);
    ASSERT_FALSE(database.ok());
    EXPECT_EQ(database.error_text(), "file is not a database");
  }
}

TEST_F(EncryptedDatabaseTest, TamperedPageIsAReadErrorNotItsBytes) {
  { write_labels(open(raw_key()).connection(), 300); }
  {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(PageCipher::page_size + 100));
    file.put('\x5a');
  }
  auto database = open(raw_key());
  auto count = count_labels(database.connection());
  ASSERT_FALSE(count.ok());
  EXPECT_EQ(count.error_text(), "disk I/O error");
}

TEST_F(EncryptedDatabaseTest, LogKeepsItsPagesSealedAndAnotherConnectionReadsThem) {
  auto writer = open(raw_key());
  ASSERT_TRUE(writer.connection().execute("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0").ok());
  write_labels(writer.connection(), 50);
  const std::string log = file_bytes(path.string() + "-wal");
  ASSERT_GT(log.size(), PageCipher::page_size);
  EXPECT_EQ(log.find(secret_label), std::string::npos);

  auto reader = open(raw_key());
  EXPECT_EQ(count_labels(reader.connection()).value(), 50);
}

// Opening reads the database at once; while another connection holds it (a writer closing and
// folding its log back, say) that read waits instead of failing the open.
TEST_F(EncryptedDatabaseTest, OpeningWaitsForAnotherConnectionsLock) {
  std::optional<EncryptedDatabase> holder(open(raw_key()));
  ASSERT_TRUE(holder->connection().execute("PRAGMA locking_mode=EXCLUSIVE").ok());
  write_labels(holder->connection(), 5);
  EXPECT_FALSE(EncryptedDatabase::open(path, raw_key(), std::chrono::milliseconds(0)).ok());

  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    holder.reset();
  });
  auto waiting = EncryptedDatabase::open(path, raw_key(), std::chrono::seconds(30));
  release.join();
  ASSERT_TRUE(waiting.ok()) << waiting.error_text();
  EXPECT_EQ(count_labels(waiting->connection()).value(), 5);
}

TEST_F(EncryptedDatabaseTest, RollbackJournalKeepsItsPagesSealedAndRollsBack) {
  auto database = open(raw_key());
  auto& connection = database.connection();
  ASSERT_TRUE(connection.execute("PRAGMA journal_mode=DELETE; PRAGMA cache_size=1").ok());
  write_labels(connection, 300);
  ASSERT_TRUE(connection.execute("BEGIN; UPDATE events SET label = 'replaced';").ok());
  const std::string journal = file_bytes(path.string() + "-journal");
  ASSERT_GT(journal.size(), PageCipher::page_size);
  EXPECT_EQ(journal.find(secret_label), std::string::npos);

  ASSERT_TRUE(connection.execute("ROLLBACK").ok());
  EXPECT_EQ(count_labels(connection).value(), 300);
  EXPECT_EQ(integrity(connection), "ok");
}

// A writer killed between commits leaves a database that opens whole with every commit it
// reported, whichever journal it used.
TEST_F(EncryptedDatabaseTest, KilledWriterLeavesAWholeDatabase) {
  for (const std::string mode : {"WAL", "DELETE"}) {
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-journal");
    { ASSERT_TRUE(open(raw_key()).connection().execute("PRAGMA journal_mode=" + mode).ok()); }
    int commits[2];
    ASSERT_EQ(pipe(commits), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(commits[0]);
      auto database = EncryptedDatabase::open(path, raw_key());
      if (!database) _exit(1);
      auto& connection = database->connection();
      (void)connection.execute("PRAGMA journal_mode=" + mode + "; PRAGMA cache_size=2");
      for (;;) {
        if (!connection
                 .execute("BEGIN; CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, label TEXT);"
                          "INSERT INTO events (label) SELECT 'quarterly-plan' || hex(randomblob(300)) "
                          "FROM (SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4);"
                          "COMMIT;")
                 .ok()) {
          _exit(2);
        }
        if (write(commits[1], "c", 1) != 1) _exit(3);
      }
    }
    close(commits[1]);
    char seen = 0;
    int reported = 0;
    while (reported < 20 && read(commits[0], &seen, 1) == 1) ++reported;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(commits[0]);
    ASSERT_EQ(reported, 20) << mode;

    auto database = open(raw_key());
    EXPECT_EQ(integrity(database.connection()), "ok") << mode;
    const auto rows = count_labels(database.connection());
    ASSERT_TRUE(rows.ok()) << mode << ": " << rows.error_text();
    EXPECT_GE(*rows, 4 * reported) << mode;
  }
}

}  // namespace
}  // namespace tavrelo::activity
