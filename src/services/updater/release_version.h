#pragma once

#include <optional>
#include <string_view>

namespace tavrelo::updater {

// Orders release versions ("1.2.3", "1.2.3-beta.2") by their dot-separated numbers, a version
// with a pre-release suffix before the same version without one, and pre-release identifiers
// numerically where both are numbers, else as text. Nothing when either is not a version.
std::optional<int> compare_release_versions(std::string_view left, std::string_view right);

// The version a package signature vouches for: the "version:" field of its trusted comment,
// whose fields are separated by tabs or spaces. Nothing when it names none.
std::optional<std::string_view> signed_version(std::string_view trusted_comment);

}  // namespace tavrelo::updater
