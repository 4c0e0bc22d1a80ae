#include "services/updater/release_manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrelo::updater {
namespace {

TEST(ReleaseManifestTest, ThePackageComesFromThisPlatformsEntryElseTheTopLevel) {
  struct Case {
    std::string name;
    std::string json;
    std::string url;  // empty: refused with `error`
    std::string error;
  };
  const Case cases[] = {
      {"platform entry wins over the top level",
       R"({"version":"1.0.0","url":"top","signature":"top-sig",
           "platforms":{"windows-x86_64":{"url":"win","signature":"w"},"linux-x86_64":{"url":"linux","signature":"l"}}})",
       "linux", ""},
      {"top level when no entry for this platform",
       R"({"version":"1.0.0","url":"top","signature":"t","platforms":{"windows-x86_64":{"url":"win","signature":"w"}}})",
       "top", ""},
      {"only another platform's package",
       R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"win","signature":"w"}}})", "",
       "The release manifest offers no package for linux-x86_64"},
      {"a package without its signature", R"({"version":"1.0.0","url":"top"})", "",
       "The release manifest offers no package for linux-x86_64"},
      {"no version", R"({"url":"top","signature":"t"})", "", "Invalid release manifest: no version"},
      {"not an object", R"(["1.0.0"])", "", "Invalid release manifest: not a JSON object"},
      {"not JSON", "<html>", "", "Invalid release manifest: not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto release = parse_release_manifest(c.json);
    if (c.url.empty()) {
      ASSERT_FALSE(release.ok());
      EXPECT_EQ(release.error_text(), c.error);
    } else {
      ASSERT_TRUE(release.ok()) << release.error_text();
      EXPECT_EQ(release->url, c.url);
      EXPECT_EQ(release->version, "1.0.0");
    }
  }
}

}  // namespace
}  // namespace tavrelo::updater
