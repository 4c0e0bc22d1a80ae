#include "services/updater/release_version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace tavrelo::updater {
namespace {

TEST(ReleaseVersionTest, OrdersVersionsAsReleasesAreNumbered) {
  const struct {
    std::string_view left;
    std::string_view right;
    std::optional<int> order;
  } cases[] = {
      {"0.6.761", "0.6.761", 0},
      {"0.6.761", "0.6.762", -1},
      {"0.10.0", "0.9.99", 1},  // numbers, not text
      {"1.0", "1.0.0", 0},
      {"1.0.1", "1.0", 1},
      {"99.0.0", "0.1.0", 1},
      {"1.0.0-rc.1", "1.0.0", -1},
      {"1.0.0", "1.0.0-rc.1", 1},
      {"1.0.0-rc.2", "1.0.0-rc.10", -1},
      {"1.0.0-alpha", "1.0.0-beta", -1},
      {"1.0.0-1", "1.0.0-alpha", -1},
      {"1.0.0-rc", "1.0.0-rc.1", -1},
      {"1.0.0+build.5", "1.0.0", 0},
      {"", "1.0.0", std::nullopt},
      {"latest", "1.0.0", std::nullopt},
      {"1..0", "1.0.0", std::nullopt},
      {"v1.0.0", "1.0.0", std::nullopt},
      {"1.0.0-", "1.0.0", std::nullopt},
      {"1.0.0", "1.-1.0", std::nullopt},
      {"99999999999999999999999.0", "1.0", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(compare_release_versions(c.left, c.right), c.order) << c.left << " vs " << c.right;
}

TEST(ReleaseVersionTest, TheSignedVersionIsTheTrustedCommentsVersionField) {
  const struct {
    std::string_view comment;
    std::optional<std::string_view> version;
  } cases[] = {
      {"timestamp:1793613600\tversion:0.5.0", "0.5.0"},
      {"version:0.5.0 file:tavrelo.tar.gz", "0.5.0"},
      {"timestamp:1793613600\tfile:tavrelo_0.5.0.tar.gz\thashed", std::nullopt},
      {"file:version:0.5.0", std::nullopt},
      {"version: 0.5.0", std::nullopt},
      {"subversion:1.0", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(signed_version(c.comment), c.version) << c.comment;
}

}  // namespace
}  // namespace tavrelo::updater
