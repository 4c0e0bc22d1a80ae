// Our page format against an independent SQLite cipher build: each side opens what the other
// wrote.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "activity/cipher/encrypted_database.h"
#include "support/temp_dir.h"
#include "utils/hex.h"

extern char** environ;

namespace tavrelo::activity {
namespace {

// Runs the peer script under node and returns its one line of JSON (null when it failed).
nlohmann::json run_peer(std::vector<std::string> args) {
  args.insert(args.begin(), {"node", TAVRELO_CODEC_PEER});
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int output[2];
  if (pipe(output) != 0) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "node", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  std::string text;
  std::array<char, 4096> chunk{};
  for (ssize_t got; spawned == 0 && (got = read(output[0], chunk.data(), chunk.size())) > 0;)
    text.append(chunk.data(), got);
  close(output[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return nullptr;
  }
  return nlohmann::json::parse(text, nullptr, false);
}

class CodecInteropTest : public ::testing::Test {
 protected:
  std::array<std::uint8_t, 32> key_bytes = [] {
    std::array<std::uint8_t, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
  }();
  testing::TempDir folder;
  std::filesystem::path path = folder / "activity.db";
};

TEST_F(CodecInteropTest, PeerReadsWhatWeWrote) {
  {
    auto database = EncryptedDatabase::open(path, CipherKey::raw(key_bytes));
    ASSERT_TRUE(database.ok()) << database.error_text();
    auto& connection = database->connection();
    ASSERT_TRUE(
        connection
            .execute("PRAGMA journal_mode=WAL; CREATE TABLE events (id INTEGER PRIMARY KEY, label TEXT);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                     "INSERT INTO events (label) SELECT 'ours-' || i FROM n;")
            .ok());
  }
  const auto seen = run_peer({"read", path.string(), to_hex(key_bytes)});
  ASSERT_TRUE(seen.is_object()) << "the peer could not open our file";
  EXPECT_EQ(seen["integrity"], "ok");
  ASSERT_EQ(seen["labels"].size(), 400U);
  EXPECT_EQ(seen["labels"][0], "ours-1");
  EXPECT_EQ(seen["labels"][399], "ours-400");
}

TEST_F(CodecInteropTest, WeReadWhatThePeerWroteUnderRawKeyAndPassphrase) {
  const std::string passphrase = "peer passphrase";
  const std::vector<std::uint8_t> passphrase_bytes(passphrase.begin(), passphrase.end());
  struct Case {
    std::string kind;
    std::string secret;
    CipherKey key;
  };
  const std::vector<Case> cases = {{"raw", to_hex(key_bytes), CipherKey::raw(key_bytes)},
                                   {"passphrase", passphrase, CipherKey::passphrase(passphrase_bytes)}};
  for (const auto& each : cases) {
    std::filesystem::remove(path);
    ASSERT_TRUE(run_peer({"write", path.string(), each.kind, each.secret, "300"}).is_object()) << each.kind;
    auto database = EncryptedDatabase::open(path, each.key);
    ASSERT_TRUE(database.ok()) << each.kind << ": " << database.error_text();
    auto query = database->connection().prepare("SELECT count(*), max(label) FROM events");
    ASSERT_TRUE(query.ok());
    ASSERT_TRUE(query->step().value());
    EXPECT_EQ(query->column_int64(0), 300) << each.kind;
    EXPECT_EQ(query->column_text(1), "peer-99") << each.kind;
  }
}

}  // namespace
}  // namespace tavrelo::activity
