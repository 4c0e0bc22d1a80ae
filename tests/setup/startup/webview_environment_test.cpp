#include "setup/startup/webview_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "database/early_preferences.h"
#include "services/updater/rollback.h"
#include "setup/startup/app_version_sync.h"
#include "support/temp_dir.h"
#include "utils/version.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::optional<std::string> disable_gpu() {
  const char* value = std::getenv("WEBVIEW2_DISABLE_GPU");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(WebviewEnvironment, OnlyTheExactTextFalseDisablesTheGpu) {
  tavrelo::testing::TempDir dir;
  const fs::path database = dir / "tavrelo.db";
  const struct {
    std::optional<std::string> stored;
    std::optional<std::string> expected;
  } cases[] = {
      {"false", "1"},
      {"FALSE", std::nullopt},
      {" false ", std::nullopt},
      {"true", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(none)"));
    fs::remove(database);
    if (c.stored) {
      ASSERT_TRUE(database::write_early_preference(database, "hardware_acceleration", *c.stored, 1s));
    }
    ::setenv("WEBVIEW2_DISABLE_GPU", "inherited", 1);
    apply_hardware_acceleration(database);
    EXPECT_EQ(disable_gpu(), c.expected);
  }
  // A database that cannot be opened leaves the inherited value alone.
  ::setenv("WEBVIEW2_DISABLE_GPU", "inherited", 1);
  apply_hardware_acceleration(dir / "no-such-folder" / "tavrelo.db");
  EXPECT_EQ(disable_gpu(), "inherited");
  ::unsetenv("WEBVIEW2_DISABLE_GPU");
}

TEST(WebviewEnvironment, TheCacheGoesOncePerVersionChange) {
  tavrelo::testing::TempDir dir;
  const fs::path database = dir / "tavrelo.db";
  const fs::path cache = webview_cache_folder(dir / "local");
  auto fill_cache = [&] {
    fs::create_directories(cache);
    std::ofstream(cache / "entry") << "old pages";
  };

  fill_cache();
  EXPECT_TRUE(sync_version_and_webview_cache(database, dir / "local"));  // no stored version
  EXPECT_FALSE(fs::exists(cache));
  EXPECT_EQ(database::read_early_preference(database, "app_version", 1s).value(), std::string(kVersion));

  fill_cache();
  EXPECT_FALSE(sync_version_and_webview_cache(database, dir / "local"));  // same version again
  EXPECT_TRUE(fs::exists(cache / "entry"));

  ASSERT_TRUE(database::write_early_preference(database, "app_version", "0.0.1", 1s));
  EXPECT_FALSE(sync_version_and_webview_cache(database, std::nullopt));  // base folder unknown
  EXPECT_TRUE(fs::exists(cache / "entry"));
  EXPECT_EQ(database::read_early_preference(database, "app_version", 1s).value(), std::string(kVersion));
}

// The version that ran before the running one is the one older release a rollback may install.
TEST(AppVersionSync, TheVersionThatRanBeforeIsRecordedAsThePrevious) {
  tavrelo::testing::TempDir dir;
  const fs::path database = dir / "tavrelo.db";
  const auto previous = [&] {
    return database::read_early_preference(database, updater::kPreviousVersionPreference, 1s).value();
  };

  EXPECT_TRUE(sync_app_version(database));
  EXPECT_EQ(previous(), std::nullopt) << "a first start has no previous version";

  ASSERT_TRUE(database::write_early_preference(database, "app_version", "0.5.0", 1s));
  EXPECT_TRUE(sync_app_version(database));
  EXPECT_EQ(previous(), "0.5.0");
  EXPECT_FALSE(sync_app_version(database));
  EXPECT_EQ(previous(), "0.5.0") << "starting the same version again keeps it";
}

}  // namespace
}  // namespace tavrelo::setup
