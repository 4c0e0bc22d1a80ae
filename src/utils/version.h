#pragma once

#include <string_view>

#include "utils/project_version.h"

namespace tavrelo {

// The program's one version: `--version`, the log banner, the stored `app_version`, the
// inspect User-Agent and the application identity the pages read all take it from here.
inline constexpr std::string_view kVersion = kProjectVersion;

}  // namespace tavrelo
