#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::updater {

// The package entry under "platforms" that this build installs.
inline constexpr std::string_view kPlatformKey = "linux-x86_64";

// A release offered by a manifest: where its package is and the package's signature.
struct OfferedRelease {
  std::string version;
  std::string notes;
  std::string pub_date;
  std::string url;
  std::string signature;  // the signature file, base64-wrapped as the manifest carries it
};

// `version`, `notes`, `pub_date`, and `url`/`signature` from platforms[platform_key], else from the
// top level. Fails when the text is not a JSON object, has no version, or names no package.
Result<OfferedRelease> parse_release_manifest(std::string_view json,
                                              std::string_view platform_key = kPlatformKey);

// Fetches and parses the manifest at `endpoint`; nothing when the server answers 204 No Content.
Result<std::optional<OfferedRelease>> check_for_release(const std::string& endpoint);

}  // namespace tavrelo::updater
