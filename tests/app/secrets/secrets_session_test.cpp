#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/secrets/keyring_session.h"
#include "support/file_modes.h"
#include "support/file_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

// Protected values as the program keeps them on a real desktop session: with the session's keyring,
// without one, and with one that is locked or refuses at start-up. Each start is a run of the secrets
// probe (the program's library on the X11 platform) against a bus of the test's own.
namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;
using Keyring = KeyringSession::Keyring;

constexpr const char* kApiKey = "ollama_api_key";
constexpr const char* kBotToken = "telegram_bot_token";
constexpr const char* kUnreadablePreference = "Stored secret could not be unprotected";
constexpr const char* kUnreadableEntry = "[decryption failed]";
constexpr const char* kInKeyring = "[SECRETS] Protection keys and credentials are kept in the Secret Service";
constexpr const char* kFileKeyOnly = "[SECRETS] Secrets are protected by a file key only (no Secret Service";
constexpr const char* kThisRunOnly = "[SECRETS] Secrets are protected by a file key only for this run";
constexpr const char* kMoved = "[SECRETS] Moved the data folder's file key";

struct Secrets {
  std::string preference;
  std::string entry;
};
const Secrets kFirst{"sk-first-4f9a2c81", "password: FirstSecr3t9"};
const Secrets kSecond{"bot-second-77d1e0", "password: SecondSecr3t9"};

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Any file of the folder that holds `secret` as it is.
std::vector<std::string> files_holding(const fs::path& folder, const std::string& secret) {
  std::vector<std::string> holding;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && file_text(entry.path()).find(secret) != std::string::npos)
      holding.push_back(entry.path().lexically_relative(folder).string());
  return holding;
}

class SecretsOnASession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_xvfb_display().running()) << "Xvfb could not be started";
    probe_.set_env("DISPLAY", shared_xvfb_display().name());
  }

  // One start of the program on `session`'s bus (none: no bus at all).
  ProgramOutput run(const KeyringSession* session, const std::vector<std::string>& args) {
    if (session) {
      EXPECT_FALSE(session->address().empty()) << "the session bus did not come up";
      probe_.set_env("DBUS_SESSION_BUS_ADDRESS", session->address());
    } else {
      probe_.set_env("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (temp_ / "no-bus").string());
    }
    return probe_.run(args);
  }

  // Stores the preference `name` and a sensitive clipboard entry; the start's log.
  std::string protect(const KeyringSession* session, const fs::path& data, const char* name,
                      const Secrets& secrets) {
    const auto output = run(session, {"protect", data.string(), name, secrets.preference, secrets.entry});
    EXPECT_EQ(output.exit_code, 0) << output.err;
    return output.err;
  }

  // What the program reads back: {"preferences": {...}, "clipboard": [...]}, and the start's log.
  nlohmann::json read(const KeyringSession* session, const fs::path& data, std::string* log = nullptr) {
    const auto output = run(session, {"read", data.string(), kApiKey, kBotToken});
    EXPECT_EQ(output.exit_code, 0) << output.err;
    if (log) *log = output.err;
    return nlohmann::json::parse(output.out, nullptr, false);
  }

  TempDir temp_;
  fs::path keyring_home_ = temp_ / "keyring-home";
  fs::path data_ = temp_ / "Tavrelo";
  ProgramRunner probe_{TAVRELO_SECRETS_PROBE};
};

TEST_F(SecretsOnASession, WithAKeyringTheDataFolderAloneDecryptsNothing) {
  {
    KeyringSession session(keyring_home_, Keyring::unlocked);
    const std::string log = protect(&session, data_, kApiKey, kFirst);
    EXPECT_EQ(count_of(log, kInKeyring), 1u) << log;
    EXPECT_EQ(count_of(log, "file key only"), 0u) << log;
    EXPECT_FALSE(fs::exists(data_ / ".keys" / "user.key"));
    EXPECT_EQ(files_holding(data_, kFirst.preference), std::vector<std::string>{});
    EXPECT_EQ(files_holding(data_, "FirstSecr3t9"), std::vector<std::string>{});

    const auto items = session.secret_tool({"search", "--all", "kind", "protection_key"});
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(count_of(*items, "schema = com.quorvintalmeshadex.tavrelo.Secret"), 1u) << *items;
    EXPECT_EQ(count_of(*items, "attribute.data_folder = " + fs::weakly_canonical(data_).string() + "\n"), 1u)
        << *items;

    const auto back = read(&session, data_);
    EXPECT_EQ(back["preferences"][kApiKey], kFirst.preference);
    EXPECT_EQ(back["clipboard"], nlohmann::json::array({kFirst.entry}));
  }

  const fs::path copy = temp_ / "copied" / "Tavrelo";
  fs::create_directories(copy.parent_path());
  fs::copy(data_, copy, fs::copy_options::recursive);
  std::string log;
  const auto alone = read(nullptr, copy, &log);
  EXPECT_EQ(count_of(log, kFileKeyOnly), 1u) << log;
  EXPECT_EQ(alone["preferences"][kApiKey], kUnreadablePreference);
  EXPECT_EQ(alone["clipboard"], nlohmann::json::array({kUnreadableEntry}));
}

TEST_F(SecretsOnASession, WithoutAKeyringTheFileKeyServesUntilAKeyringTakesItOnce) {
  {
    KeyringSession bare(keyring_home_, Keyring::none);
    const std::string log = protect(&bare, data_, kApiKey, kFirst);
    EXPECT_EQ(count_of(log, kFileKeyOnly), 1u) << log;
    EXPECT_EQ(mode_of(data_ / ".keys"), "0700");
    EXPECT_EQ(mode_of(data_ / ".keys" / "user.key"), "0600");
    const auto back = read(&bare, data_);
    EXPECT_EQ(back["preferences"][kApiKey], kFirst.preference);
    EXPECT_EQ(back["clipboard"], nlohmann::json::array({kFirst.entry}));
  }

  // The folder moves to a machine whose session has a keyring.
  const fs::path moved = temp_ / "other-machine" / "Tavrelo";
  fs::create_directories(moved.parent_path());
  fs::rename(data_, moved);
  KeyringSession session(keyring_home_, Keyring::unlocked);
  std::string log;
  auto back = read(&session, moved, &log);
  EXPECT_EQ(count_of(log, kMoved), 1u) << log;
  EXPECT_EQ(count_of(log, kInKeyring), 1u) << log;
  EXPECT_EQ(back["preferences"][kApiKey], kFirst.preference);
  EXPECT_EQ(back["clipboard"], nlohmann::json::array({kFirst.entry}));
  EXPECT_FALSE(fs::exists(moved / ".keys" / "user.key"));
  const auto items = session.secret_tool({"search", "--all", "kind", "protection_key"});
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(count_of(*items, "attribute.data_folder = " + fs::weakly_canonical(moved).string() + "\n"), 1u)
      << *items;

  back = read(&session, moved, &log);
  EXPECT_EQ(count_of(log, kMoved), 0u) << "the move is said once: " << log;
  EXPECT_EQ(back["preferences"][kApiKey], kFirst.preference);
}

// `tavrelo invoke` works on the same data as the program: it opens what the program protected in the
// keyring, and what it protects the program reads, with no key file left beside the data.
TEST_F(SecretsOnASession, TheCommandLineKeepsItsKeysWhereTheProgramDoes) {
  KeyringSession session(keyring_home_, Keyring::unlocked);
  protect(&session, data_, kApiKey, kFirst);
  ProgramRunner tavrelo{TAVRELO_BINARY};
  tavrelo.set_env("DBUS_SESSION_BUS_ADDRESS", session.address());
  const auto invoke = [&](const std::string& command, const nlohmann::json& args) {
    const auto output = tavrelo.run({"invoke", command, args.dump(), "--data-dir", data_.string()});
    EXPECT_EQ(output.exit_code, 0) << command << ": " << output.err;
    return output.out;
  };
  const std::string history = invoke("get_clipboard_history", {{"includeImages", false}});
  EXPECT_NE(history.find("FirstSecr3t9"), std::string::npos) << history;
  invoke("set_preference", {{"key", kBotToken}, {"value", kSecond.preference}});
  EXPECT_FALSE(fs::exists(data_ / ".keys" / "user.key"));
  EXPECT_EQ(files_holding(data_, kSecond.preference), std::vector<std::string>{});
  std::string log;
  const auto back = read(&session, data_, &log);
  EXPECT_EQ(count_of(log, kMoved), 0u) << "no file key to move: " << log;
  EXPECT_EQ(back["preferences"][kApiKey], kFirst.preference);
  EXPECT_EQ(back["preferences"][kBotToken], kSecond.preference);
}

// The keyring at the second start: the login keyring locked, or a keyring daemon with no keyring
// it may store in (the refusal is the same to the program).
class UnreachableAtStart : public SecretsOnASession, public ::testing::WithParamInterface<bool> {};

TEST_P(UnreachableAtStart, TheProgramStartsLosesNothingAndTheNextStartReadsEverything) {
  const bool same_keyring = GetParam();
  {
    KeyringSession session(keyring_home_, Keyring::unlocked);
    protect(&session, data_, kApiKey, kFirst);
  }
  {
    KeyringSession locked(same_keyring ? keyring_home_ : temp_ / "empty-keyring-home", Keyring::locked);
    std::string log;
    const auto during = read(&locked, data_, &log);
    EXPECT_EQ(count_of(log, kThisRunOnly), 1u) << log;
    EXPECT_EQ(during["preferences"][kApiKey], kUnreadablePreference);
    EXPECT_EQ(during["clipboard"], nlohmann::json::array({kUnreadableEntry}));
    protect(&locked, data_, kBotToken, kSecond);
  }
  KeyringSession unlocked(keyring_home_, Keyring::unlocked);
  std::string log;
  const auto after = read(&unlocked, data_, &log);
  EXPECT_EQ(count_of(log, kMoved), 1u) << log;
  EXPECT_EQ(after["preferences"][kApiKey], kFirst.preference);
  EXPECT_EQ(after["preferences"][kBotToken], kSecond.preference);
  EXPECT_EQ(after["clipboard"], nlohmann::json::array({kFirst.entry, kSecond.entry}));
  EXPECT_FALSE(fs::exists(data_ / ".keys" / "user.key"));
}

INSTANTIATE_TEST_SUITE_P(Keyrings, UnreachableAtStart, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Locked" : "Refusing"; });

}  // namespace
}  // namespace tavrelo::testing
