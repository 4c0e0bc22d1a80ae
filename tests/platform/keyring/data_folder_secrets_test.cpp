#include "platform/keyring/data_folder_secrets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/keyring/memory_keyring.h"
#include "platform/keyring/secret_attributes.h"
#include "platform/local/key_files.h"
#include "platform/local/key_set_protection.h"
#include "support/file_modes.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

// Where a data folder's keys and credentials live with and without a keyring, and how a file key
// moves into one.
namespace tavrelo::platform::keyring {
namespace {

namespace fs = std::filesystem;
using tavrelo::testing::file_text;
using tavrelo::testing::mode_of;

constexpr std::string_view kMovedLine = "[SECRETS] Moved the data folder's file key and ";
constexpr std::string_view kUnreachable = "The credential store is unavailable or locked";

Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

std::string opened(DataProtection& protection, const Bytes& blob) {
  const auto plain = protection.unprotect(blob);
  return plain ? std::string(plain->begin(), plain->end()) : "<unreadable>";
}

std::size_t count_of(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class DataFolderSecretsTest : public ::testing::Test {
 protected:
  // Opens the folder's secrets as a start-up does; the lines it logged go to `log`.
  std::unique_ptr<DataFolderSecrets> start(KeyringAnswer answer, std::string* log = nullptr,
                                           const fs::path& folder = {}) {
    ::testing::internal::CaptureStderr();
    auto secrets = DataFolderSecrets::open(folder.empty() ? data_ : folder, connect_to(keyring_, answer));
    const std::string lines = ::testing::internal::GetCapturedStderr();
    if (log) *log = lines;
    return secrets;
  }

  std::vector<KeyringItem> items_of_kind(std::string_view kind) const {
    std::vector<KeyringItem> found;
    for (const auto& item : keyring_->items)
      if (item.attributes.at(std::string(kKindAttribute)) == kind) found.push_back(item);
    return found;
  }

  tavrelo::testing::TempDir temp_;
  fs::path data_ = temp_ / "Tavrelo";
  std::shared_ptr<KeyringContents> keyring_ = std::make_shared<KeyringContents>();
  const Credential activity_key_{"TavreloActivityKey", "TavreloApp", Bytes{0, 1, 2, 250}};
};

TEST_F(DataFolderSecretsTest, WithAKeyringTheDataFolderAloneOpensNothing) {
  std::string log;
  auto secrets = start(KeyringAnswer::ready, &log);
  EXPECT_EQ(secrets->placement(), SecretPlacement::secret_service);
  EXPECT_NE(
      log.find("[INFO] [tavrelo_lib::platform::secrets] [SECRETS] Protection keys and credentials are kept "
               "in the Secret Service"),
      std::string::npos)
      << log;
  EXPECT_EQ(log.find("[WARN]"), std::string::npos) << log;
  const Bytes blob = *secrets->protection().protect(bytes_of("clipboard secret"));
  ASSERT_TRUE(secrets->credentials().write(activity_key_).ok());
  EXPECT_FALSE(fs::exists(local::key_folder(data_))) << "no key material in the data folder";

  const auto keys = items_of_kind(kProtectionKeyKind);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].attributes.at(std::string(kDataFolderAttribute)), fs::weakly_canonical(data_).string());
  EXPECT_EQ(keys[0].secret.size(), 32u);
  const auto credentials = items_of_kind(kCredentialKind);
  ASSERT_EQ(credentials.size(), 1u);
  EXPECT_EQ(credentials[0].attributes.at(std::string(kTargetAttribute)), "TavreloActivityKey");
  EXPECT_EQ(credentials[0].secret, activity_key_.secret);

  auto later = start(KeyringAnswer::ready);
  EXPECT_EQ(opened(later->protection(), blob), "clipboard secret");
  EXPECT_EQ(later->credentials().read(activity_key_.target).value_or(std::nullopt), activity_key_);
  EXPECT_EQ(items_of_kind(kProtectionKeyKind).size(), 1u) << "a later start reuses the key";

  // The same folder copied elsewhere: on this machine under another name, or on one without a keyring.
  const fs::path copy = temp_ / "Copy";
  fs::create_directories(data_);
  fs::copy(data_, copy, fs::copy_options::recursive);
  for (const auto answer : {KeyringAnswer::ready, KeyringAnswer::absent}) {
    auto elsewhere = start(answer, nullptr, copy);
    EXPECT_EQ(opened(elsewhere->protection(), blob), "<unreadable>");
    EXPECT_EQ(elsewhere->credentials().read(activity_key_.target).value_or(Credential{}), std::nullopt);
  }
}

TEST_F(DataFolderSecretsTest, ACredentialKeepsOneItemWhateverItsUserName) {
  auto secrets = start(KeyringAnswer::ready);
  CredentialStore& store = secrets->credentials();
  ASSERT_TRUE(store.write(activity_key_).ok());
  Credential renamed{activity_key_.target, "Someone else", Bytes{7}};
  ASSERT_TRUE(store.write(renamed).ok());
  EXPECT_EQ(items_of_kind(kCredentialKind).size(), 1u);
  EXPECT_EQ(store.read(activity_key_.target).value_or(std::nullopt), renamed);
  EXPECT_FALSE(store.write(Credential{"", "u", Bytes{1}}).ok());
  EXPECT_EQ(store.remove(activity_key_.target).value_or(false), true);
  EXPECT_EQ(store.remove(activity_key_.target).value_or(true), false);
  EXPECT_EQ(store.read(activity_key_.target).value_or(Credential{}), std::nullopt);
}

TEST_F(DataFolderSecretsTest, AFileKeyMovesIntoTheKeyringOnceAndEveryValueStaysReadable) {
  std::string log;
  Bytes blob;
  {
    auto before = start(KeyringAnswer::absent, &log);
    EXPECT_EQ(before->placement(), SecretPlacement::file_key);
    blob = *before->protection().protect(bytes_of("kept as it is"));
    ASSERT_TRUE(before->credentials().write(activity_key_).ok());
  }
  EXPECT_EQ(mode_of(local::key_folder(data_)), "0700");
  EXPECT_EQ(mode_of(local::user_key_path(data_)), "0600");
  EXPECT_EQ(mode_of(local::credentials_path(data_)), "0600");
  // A second name for the key file's bytes: erasing must overwrite them, not only drop a name.
  const fs::path second_name = temp_ / "key-bytes";
  fs::create_hard_link(local::user_key_path(data_), second_name);

  auto moved = start(KeyringAnswer::ready, &log);
  EXPECT_EQ(moved->placement(), SecretPlacement::secret_service);
  EXPECT_EQ(count_of(log, kMovedLine), 1u) << log;
  EXPECT_NE(log.find("and 1 credential(s) into the Secret Service"), std::string::npos) << log;
  EXPECT_EQ(opened(moved->protection(), blob), "kept as it is");
  EXPECT_EQ(moved->credentials().read(activity_key_.target).value_or(std::nullopt), activity_key_);
  EXPECT_FALSE(fs::exists(local::user_key_path(data_)));
  EXPECT_FALSE(fs::exists(local::credentials_path(data_)));
  EXPECT_EQ(file_text(second_name), std::string(32, '\0'));
  EXPECT_EQ(items_of_kind(kProtectionKeyKind).size(), 1u);

  auto again = start(KeyringAnswer::ready, &log);
  EXPECT_EQ(count_of(log, kMovedLine), 0u) << "the move is said once: " << log;
  EXPECT_EQ(opened(again->protection(), blob), "kept as it is");
}

struct UnreachableCase {
  const char* name;
  KeyringAnswer answer;
  bool items_locked;
  bool refuses_store;
  SecretPlacement placement;
  std::string_view warning;
  bool missing_credential_is_error;
};

class UnreachableKeyringTest : public DataFolderSecretsTest,
                               public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableKeyringTest, TheFileKeyServesAndTheStartUpSaysSoOnce) {
  const auto& c = GetParam();
  keyring_->items_locked = c.items_locked;
  keyring_->refuses_store = c.refuses_store;
  std::string log;
  auto secrets = start(c.answer, &log);
  EXPECT_EQ(secrets->placement(), c.placement);
  EXPECT_EQ(count_of(log, "[WARN]"), 1u) << log;
  EXPECT_EQ(count_of(log, c.warning), 1u) << log;

  const Bytes blob = *secrets->protection().protect(bytes_of("protected now"));
  EXPECT_EQ(opened(secrets->protection(), blob), "protected now");
  EXPECT_TRUE(fs::exists(local::user_key_path(data_)));
  const auto missing = secrets->credentials().read("Never written");
  if (c.missing_credential_is_error) {
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error_text(), kUnreachable);
  } else {
    EXPECT_EQ(missing.value_or(Credential{}), std::nullopt);
  }
  ASSERT_TRUE(secrets->credentials().write(activity_key_).ok());
  EXPECT_EQ(secrets->credentials().read(activity_key_.target).value_or(std::nullopt), activity_key_);
  EXPECT_TRUE(keyring_->items.empty());
}

constexpr std::string_view kFileKeyOnly =
    "[SECRETS] Secrets are protected by a file key only (no Secret Service: ";
constexpr std::string_view kThisRun =
    "[SECRETS] Secrets are protected by a file key only for this run (the Secret Service is locked or "
    "refused: ";

INSTANTIATE_TEST_SUITE_P(
    Answers, UnreachableKeyringTest,
    ::testing::Values(UnreachableCase{"NoSecretService", KeyringAnswer::absent, false, false,
                                      SecretPlacement::file_key, kFileKeyOnly, false},
                      UnreachableCase{"LockedOrRefused", KeyringAnswer::refused, false, false,
                                      SecretPlacement::file_key_this_run, kThisRun, true},
                      UnreachableCase{"ItsItemsLocked", KeyringAnswer::ready, true, false,
                                      SecretPlacement::file_key_this_run, kThisRun, true},
                      UnreachableCase{"StoringRefused", KeyringAnswer::ready, false, true,
                                      SecretPlacement::file_key_this_run, kThisRun, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFolderSecretsTest, ALockedKeyringLosesNothingAndTheNextStartReadsEverything) {
  Bytes before_lock;
  {
    auto unlocked = start(KeyringAnswer::ready);
    before_lock = *unlocked->protection().protect(bytes_of("before the lock"));
    ASSERT_TRUE(unlocked->credentials().write(activity_key_).ok());
  }
  const Credential written_while_locked{"LanToken", "lan", Bytes{4, 2}};
  Bytes while_locked;
  {
    auto locked = start(KeyringAnswer::refused);
    EXPECT_EQ(opened(locked->protection(), before_lock), "<unreadable>");
    while_locked = *locked->protection().protect(bytes_of("while locked"));
    ASSERT_TRUE(locked->credentials().write(written_while_locked).ok());
    EXPECT_EQ(locked->credentials().read(activity_key_.target).error_text(), kUnreachable)
        << "a credential the keyring may hold is never reported missing";
    EXPECT_EQ(locked->credentials().remove(activity_key_.target).error_text(), kUnreachable);
  }

  std::string log;
  auto next = start(KeyringAnswer::ready, &log);
  EXPECT_EQ(next->placement(), SecretPlacement::secret_service);
  EXPECT_NE(log.find("and 1 credential(s) into the Secret Service"), std::string::npos) << log;
  EXPECT_EQ(opened(next->protection(), before_lock), "before the lock");
  EXPECT_EQ(opened(next->protection(), while_locked), "while locked");
  EXPECT_EQ(next->credentials().read(activity_key_.target).value_or(std::nullopt), activity_key_);
  EXPECT_EQ(next->credentials().read(written_while_locked.target).value_or(std::nullopt),
            written_while_locked);
  EXPECT_FALSE(fs::exists(local::user_key_path(data_)));
  EXPECT_EQ(items_of_kind(kProtectionKeyKind).size(), 2u);

  // The key that protects new values stays the same from one start to the next.
  const Bytes after = *next->protection().protect(bytes_of("after"));
  next.reset();
  std::reverse(keyring_->items.begin(), keyring_->items.end());
  auto reordered = start(KeyringAnswer::ready);
  const Bytes probe = *reordered->protection().protect(bytes_of("probe"));
  for (const auto& key : items_of_kind(kProtectionKeyKind)) {
    local::KeySetProtection only({key.secret});
    EXPECT_EQ(only.unprotect(after).ok(), only.unprotect(probe).ok());
  }
}

TEST_F(DataFolderSecretsTest, ADamagedFileKeyStaysWhereItIs) {
  tavrelo::testing::write_file_text(local::user_key_path(data_), "short");
  std::string log;
  auto secrets = start(KeyringAnswer::ready, &log);
  EXPECT_EQ(secrets->placement(), SecretPlacement::secret_service);
  EXPECT_NE(
      log.find("[WARN] [tavrelo_lib::platform::secrets] [SECRETS] The data folder's file key is damaged"),
      std::string::npos)
      << log;
  EXPECT_EQ(file_text(local::user_key_path(data_)), "short");
  const Bytes blob = *secrets->protection().protect(bytes_of("x"));
  EXPECT_EQ(opened(secrets->protection(), blob), "x");
}

}  // namespace
}  // namespace tavrelo::platform::keyring
