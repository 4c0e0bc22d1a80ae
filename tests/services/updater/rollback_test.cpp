#include "services/updater/rollback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "fakes/fake_update_server.h"
#include "platform/sim/facilities/sim_update_installer.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "services/updater/signing_key.h"
#include "utils/json.h"
#include "utils/threads/quitting.h"
#include "utils/version.h"

namespace tavrelo::updater {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using tests::SigningKey;

std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

struct Progress {
  std::vector<std::uint64_t> totals;
  std::vector<std::string> expected;  // the text after " / " of each line
};

// The progress lines of a log, in order.
Progress progress_of(const std::string& logged) {
  static const std::regex line(R"(\[UPDATER\] Downloaded (\d+) / (\S+)\n)");
  Progress progress;
  for (std::sregex_iterator it(logged.begin(), logged.end(), line), end; it != end; ++it) {
    progress.totals.push_back(std::stoull((*it)[1]));
    progress.expected.push_back((*it)[2]);
  }
  return progress;
}

// A rollback against the fake update host, installing into the simulated desktop's installer,
// with a signing key made for the test.
class RollbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = SigningKey::make();
    if (!made) GTEST_SKIP() << tests::kNoMinisign;
    key_.emplace(std::move(*made));
    std::filesystem::create_directories(data_dir_);
    is_quitting().store(false);
  }
  void TearDown() override { is_quitting().store(false); }

  // Offers `bytes` as release `version`, signed by `signer` with `trusted_comment` (by default
  // one that vouches for `version`), under the platform key.
  void offer(const std::string& version, const std::string& bytes, bool with_length = true,
             const SigningKey* signer = nullptr, std::optional<std::string> trusted_comment = std::nullopt) {
    const auto file = scratch_ / "package";
    std::ofstream(file, std::ios::binary) << bytes;
    const std::string comment = trusted_comment.value_or("timestamp:1793613600\tversion:" + version);
    const std::string signature = (signer ? *signer : *key_).sign(file, false, comment);
    server_.set_package("release.tar.gz", bytes, with_length);
    Json manifest = {
        {"version", version},
        {"notes", "previous release"},
        {"pub_date", "2026-11-02T10:00:00Z"},
        {"platforms",
         {{"linux-x86_64", {{"url", server_.package_url("release.tar.gz")}, {"signature", signature}}}}}};
    server_.set_manifest(manifest.dump());
  }

  RollbackTargets targets(std::uint64_t max_bytes = kMaxPackageBytes) {
    RollbackTargets targets;
    targets.manifest_endpoint = server_.manifest_url();
    targets.public_key = key_->public_key_setting();
    targets.download_folder = data_dir_;
    targets.installer = &installer_;
    targets.restart = [this] { ++restarts_; };
    targets.max_package_bytes = max_bytes;
    targets.running_version = "0.6.0";
    targets.previous_version = "0.5.0";
    return targets;
  }

  // The rollback's result and what it logged.
  std::pair<Status, std::string> roll_back(const RollbackTargets& given) {
    ::testing::internal::CaptureStderr();
    Status status = roll_back_to_previous_version(given);
    return {std::move(status), ::testing::internal::GetCapturedStderr()};
  }

  void expect_nothing_installed() {
    EXPECT_TRUE(installer_.installs().empty());
    EXPECT_EQ(restarts_, 0);
    EXPECT_FALSE(is_quitting().load());
    EXPECT_TRUE(files_in(data_dir_).empty()) << "the download is removed";
  }

  tavrelo::testing::TempDir temp_;
  std::filesystem::path data_dir_ = temp_ / "data";
  tavrelo::testing::TempDir scratch_;
  fakes::FakeUpdateServer server_;
  platform::sim::SimUpdateInstaller installer_{data_dir_};
  std::optional<SigningKey> key_;
  int restarts_ = 0;
};

TEST_F(RollbackTest, AVerifiedPackageIsInstalledThenTheProgramQuitsAndRestarts) {
  const std::string bytes(10'000, 'r');
  offer("0.5.0", bytes);
  const auto [status, logged] = roll_back(targets());
  ASSERT_TRUE(status.ok()) << status.error_text();

  const auto installs = installer_.installs();
  ASSERT_EQ(installs.size(), 1u);
  EXPECT_EQ(installs[0].version, "0.5.0");
  EXPECT_EQ(testing::file_text(installs[0].kept_package), bytes);
  EXPECT_EQ(restarts_, 1);
  EXPECT_TRUE(is_quitting().load());
  EXPECT_EQ(files_in(data_dir_), std::vector{data_dir_ / "updates"}) << "the download itself is removed";

  const std::string target = "[INFO] [tavrelo_lib::commands::updater_cmds] ";
  EXPECT_THAT(logged, HasSubstr(target + "[UPDATER] Checking for rollback to previous version.\n"));
  EXPECT_THAT(
      logged,
      HasSubstr(target + "[UPDATER] Found previous version: 0.5.0. Proceeding to download and install.\n"));
  EXPECT_THAT(logged, HasSubstr(target + "[UPDATER] Downloaded "));
  const Progress progress = progress_of(logged);
  ASSERT_FALSE(progress.totals.empty());
  EXPECT_TRUE(std::is_sorted(progress.totals.begin(), progress.totals.end())) << "a running total";
  EXPECT_EQ(progress.totals.back(), 10'000u);
  EXPECT_EQ(progress.expected, std::vector<std::string>(progress.totals.size(), "10000"));
  EXPECT_THAT(logged, HasSubstr(target + "[UPDATER] Download finished. Installing...\n"));
  EXPECT_EQ(server_.requested_paths(),
            (std::vector<std::string>{"/api/updater/previous.json", "/packages/release.tar.gz"}));
}

TEST_F(RollbackTest, TheRunningVersionIsInstalledAllTheSame) {
  offer("0.6.0", "same release");
  const auto [status, logged] = roll_back(targets());
  ASSERT_TRUE(status.ok()) << status.error_text();
  ASSERT_EQ(installer_.installs().size(), 1u);
  EXPECT_EQ(installer_.installs()[0].version, "0.6.0");
}

// A feed may offer only what the signature vouches for, and no older release than the one that
// ran before.
TEST_F(RollbackTest, TheOfferedVersionMustBeSignedAndNoOlderThanThePrevious) {
  struct Case {
    std::string name;
    std::string offered;
    std::optional<std::string> trusted_comment;
    std::string error;
  };
  const Case cases[] = {
      {"a 0.1.0 package offered as 0.99.0", "0.99.0", "timestamp:1793613600\tversion:0.1.0",
       "The package is signed as version 0.1.0, not 0.99.0"},
      {"a release candidate offered as the release", "0.6.1", "version:0.6.1-rc.1 file:release.tar.gz",
       "The package is signed as version 0.6.1-rc.1, not 0.6.1"},
      {"a signature vouching for no version", "0.5.0", "timestamp:1793613600\tfile:release.tar.gz",
       "The package signature does not name the package's version"},
      {"a release older than the previous", "0.0.1", std::nullopt,
       "Version 0.0.1 is older than the running version 0.6.0 and is not the version that ran before it"},
      {"a release between the previous and the running", "0.5.9", std::nullopt,
       "Version 0.5.9 is older than the running version 0.6.0 and is not the version that ran before it"},
      {"no version number", "latest", std::nullopt,
       "The offered release version \"latest\" is not a version number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    offer(c.offered, "signed release", true, nullptr, c.trusted_comment);
    const auto [status, logged] = roll_back(targets());
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error_text(), c.error);
    expect_nothing_installed();
  }

  // Without a recorded previous version no older release is taken; a newer one always is.
  RollbackTargets unrecorded = targets();
  unrecorded.previous_version.reset();
  offer("0.5.0", "previous release");
  EXPECT_THAT(roll_back(unrecorded).first.error_text(), HasSubstr("is older than the running version"));
  expect_nothing_installed();
  offer("0.7.0-beta.2", "newer release");
  ASSERT_TRUE(roll_back(unrecorded).first.ok());
  ASSERT_EQ(installer_.installs().size(), 1u);
  EXPECT_EQ(installer_.installs()[0].version, "0.7.0-beta.2");
}

TEST_F(RollbackTest, WithoutContentLengthEveryProgressLineSaysNone) {
  offer("0.5.0", std::string(9'000, 'n'), /*with_length=*/false);
  const auto [status, logged] = roll_back(targets());
  ASSERT_TRUE(status.ok()) << status.error_text();
  const Progress progress = progress_of(logged);
  ASSERT_FALSE(progress.totals.empty());
  EXPECT_EQ(progress.totals.back(), 9'000u);
  EXPECT_EQ(progress.expected, std::vector<std::string>(progress.totals.size(), "None"));
}

TEST_F(RollbackTest, NoContentMeansNoPreviousVersion) {
  const auto [status, logged] = roll_back(targets());
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error_text(), "No previous version found for rollback.");
  EXPECT_THAT(
      logged,
      HasSubstr("[INFO] [tavrelo_lib::commands::updater_cmds] [UPDATER] No previous version found.\n"));
  EXPECT_EQ(server_.requested_paths(), std::vector<std::string>{"/api/updater/previous.json"});
  expect_nothing_installed();
}

TEST_F(RollbackTest, APackageThatDoesNotVerifyIsNeverInstalled) {
  const auto foreign = SigningKey::make();
  ASSERT_TRUE(foreign);
  struct Case {
    std::string name;
    std::function<void()> arrange;
    std::string error;
  };
  const Case cases[] = {
      {"tampered after signing",
       [&] {
         offer("0.5.0", "genuine release");
         server_.set_package("release.tar.gz", "genuine releasf");
       },
       "The package signature does not match the package"},
      {"signed by a foreign key", [&] { offer("0.5.0", "foreign release", true, &*foreign); },
       "The package was signed with a different key than the one this build trusts"},
      {"truncated signature",
       [&] {
         offer("0.5.0", "release");
         auto manifest = Json::parse(R"({"version":"0.5.0","url":")" + server_.package_url("release.tar.gz") +
                                     R"(","signature":"dW50cnVzdGVkIGNvbW1lbnQ6IHNpZ25hdHVyZQpSVVF"})");
         server_.set_manifest(manifest.dump());
       },
       "The package signature is malformed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const auto [status, logged] = roll_back(targets());
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error_text(), c.error);
    expect_nothing_installed();
  }
}

TEST_F(RollbackTest, WithoutATrustedKeyNothingIsDownloaded) {
  offer("0.5.0", "release");
  RollbackTargets keyless = targets();
  keyless.public_key.clear();
  const auto [status, logged] = roll_back(keyless);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error_text(), std::string(kNoPublicKey));
  EXPECT_EQ(server_.requested_paths(), std::vector<std::string>{"/api/updater/previous.json"});
  expect_nothing_installed();
}

TEST_F(RollbackTest, APackageOverTheSizeCapIsRefusedWithOrWithoutContentLength) {
  for (const bool with_length : {true, false}) {
    SCOPED_TRACE(with_length ? "announced by Content-Length" : "found while streaming");
    offer("0.5.0", std::string(20'000, 'x'), with_length);
    const auto [status, logged] = roll_back(targets(/*max_bytes=*/12'000));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error_text(), "The update package is larger than the limit of 12000 bytes");
    for (const std::uint64_t total : progress_of(logged).totals) EXPECT_LE(total, 12'000u);
    EXPECT_THAT(logged, Not(HasSubstr("Download finished")));
    expect_nothing_installed();
  }
}

TEST_F(RollbackTest, FailuresOfTheHostReachTheCallerAsText) {
  server_.set_manifest("{not json");
  auto [status, logged] = roll_back(targets());
  EXPECT_EQ(status.error_text(), "Invalid release manifest: not a JSON object");

  offer("0.5.0", "release");
  server_.set_manifest(
      Json({{"version", "0.5.0"}, {"url", server_.package_url("gone")}, {"signature", "x"}}).dump());
  std::tie(status, logged) = roll_back(targets());
  EXPECT_EQ(status.error_text(), "Could not download the update package: status 404");

  RollbackTargets unreachable = targets();
  unreachable.manifest_endpoint = "http://127.0.0.1:1/api/updater/previous.json";
  std::tie(status, logged) = roll_back(unreachable);
  EXPECT_THAT(status.error_text(), HasSubstr("error sending request for url (http://127.0.0.1:1)"));
  expect_nothing_installed();
}

}  // namespace
}  // namespace tavrelo::updater
