#include "commands/system/updater_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/sim/facilities/sim_update_installer.h"
#include "services/updater/maker_host.h"
#include "support/commands_on_storage.h"
#include "utils/json.h"
#include "utils/threads/quitting.h"
#include "webui/updater_key.h"

namespace tavrelo::commands {
namespace {

class UpdaterCommandsTest : public testing::CommandsOnStorageTest {
 protected:
  UpdaterCommandsTest() : CommandsOnStorageTest(register_updater_commands) {
    is_quitting().store(false);
    testing::maker_host().clear_manifest();
    set_updater_desktop({installer_, data_dir_, [this] { ++restarts_; }});
  }
  ~UpdaterCommandsTest() override {
    set_updater_desktop({});
    is_quitting().store(false);
  }

  std::shared_ptr<platform::sim::SimUpdateInstaller> installer_ =
      std::make_shared<platform::sim::SimUpdateInstaller>(data_dir_);
  int restarts_ = 0;
};

TEST_F(UpdaterCommandsTest, PrepareUpdateAnswersNullAndMarksTheProcessAsQuitting) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ok("prepare_update"), Json(nullptr));
  EXPECT_EQ(ok("prepare_update"), Json(nullptr)) << "a second call changes nothing";
  EXPECT_TRUE(is_quitting().load());
  EXPECT_THAT(
      ::testing::internal::GetCapturedStderr(),
      ::testing::HasSubstr("[INFO] [tavrelo_lib::commands::updater_cmds] [UPDATER] Preparing for update. "
                           "Setting IS_QUITTING to true to allow NSIS to kill the app.\n"));
}

TEST_F(UpdaterCommandsTest, RollbackAsksTheMakersHostForThePreviousRelease) {
  const auto before = testing::maker_host().requested_paths().size();
  const auto answer = call("rollback_to_previous_version");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error_text(), "No previous version found for rollback.");
  const auto paths = testing::maker_host().requested_paths();
  ASSERT_EQ(paths.size(), before + 1);
  EXPECT_EQ(paths.back(), "/api/updater/previous.json");
}

TEST_F(UpdaterCommandsTest, TheDefaultBuildKeyRefusesEveryPackage) {
  if (webui::kConfiguredUpdaterPublicKey != webui::kPlaceholderUpdaterPublicKey)
    GTEST_SKIP() << "this build was given a real updater key";
  testing::maker_host().set_package("any", "whatever is offered");
  testing::maker_host().set_manifest(
      Json({{"version", "0.1.0"}, {"url", testing::maker_host().package_url("any")}, {"signature", "c2ln"}}).dump());
  const auto answer = call("rollback_to_previous_version");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error_text(),
            "This build has no updater public key, so no update package can be verified or installed.");
  EXPECT_TRUE(installer_->installs().empty());
  EXPECT_EQ(restarts_, 0);
  EXPECT_FALSE(is_quitting().load());
}

}  // namespace
}  // namespace tavrelo::commands
