// A release manifest from the update host: whatever is read names a version and a package.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "services/updater/release_manifest.h"
#include "services/updater/release_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrelo::updater;
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  auto release = parse_release_manifest(json);
  if (release.ok()) {
    FUZZ_CHECK(!release->version.empty() && !release->url.empty());
    if (const auto order = compare_release_versions(release->version, release->version))
      FUZZ_CHECK(*order == 0);
  }
  // Version order is antisymmetric on any two texts.
  const std::size_t half = json.size() / 2;
  const auto forward = compare_release_versions(json.substr(0, half), json.substr(half));
  const auto backward = compare_release_versions(json.substr(half), json.substr(0, half));
  FUZZ_CHECK(forward.has_value() == backward.has_value());
  if (forward) FUZZ_CHECK(*forward == -*backward);
  (void)signed_version(json);
  return 0;
}
