#include "activity/runtime/activity_services.h"

#include <gtest/gtest.h>

#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "platform/sim/sim_desktop.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"

namespace tavrelo::activity {
namespace {

// The activity area as the program connects it: the sim desktop's credential store, and the
// data folder the main database lies in.
class ActivityServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(platform, nullptr);
    const auto report = database::initialize_storage(folder / "data");
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
    connect_activity_services(std::shared_ptr<platform::CredentialStore>(platform, &platform->credentials()));
  }
  ~ActivityServicesTest() override {
    connect_activity_services(nullptr);
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
  }

  testing::TempDir folder;
  std::shared_ptr<platform::Platform> platform =
      testing::make_sim_platform(folder, std::make_shared<ManualClock>());
};

TEST_F(ActivityServicesTest, RefusingCredentialStoreLeavesNoKeyAnywhere) {
  platform->sim()->refuse_credential_writes(true);
  auto runtime = activity_runtime();
  ASSERT_TRUE(runtime.ok()) << runtime.error_text();
  EXPECT_EQ((*runtime)->enable(true).value().disabled_reason, "activity_key_missing");
  EXPECT_FALSE(std::filesystem::exists(folder / "data" / "activity" / "activity.key"));
  auto without_key = open_stored_activity_db();
  ASSERT_FALSE(without_key.ok());
  EXPECT_EQ(without_key.error_text(), "ACTIVITY_KEY_MISSING");
  EXPECT_FALSE(std::filesystem::exists(folder / "data" / "activity" / "activity.db"));

  platform->sim()->refuse_credential_writes(false);
  EXPECT_EQ((*runtime)->enable(true).value().disabled_reason, std::nullopt);
  auto opened = open_stored_activity_db();
  ASSERT_TRUE(opened.ok()) << opened.error_text();
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "activity" / "activity.db"));
}

TEST_F(ActivityServicesTest, StartupResumeRunsOnceTheSwitchIsOn) {
  resume_activity_runtime_on_startup();
  EXPECT_EQ(activity_runtime().value()->status().value().disabled_reason, "not_enabled");
  ASSERT_TRUE(activity_runtime().value()->enable(true).ok());

  // A new process: nothing published yet, the stored switch and key decide.
  connect_activity_services(std::shared_ptr<platform::CredentialStore>(platform, &platform->credentials()));
  resume_activity_runtime_on_startup();
  EXPECT_TRUE(activity_runtime().value()->worker_manager().should_run());
}

TEST(ActivityServicesUnconnected, EveryStepNamesWhatIsMissing) {
  connect_activity_services(nullptr);
  EXPECT_EQ(activity_runtime().error_text(), "ACTIVITY_KEY_MISSING");
  EXPECT_EQ(open_stored_activity_db().error_text(), "ACTIVITY_DATA_DIR_MISSING") << "no storage yet";
}

}  // namespace
}  // namespace tavrelo::activity
