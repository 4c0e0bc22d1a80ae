#pragma once

#include <string_view>

namespace tavrelo::platform::local {

// The log target of every line about where the secrets are kept.
inline constexpr std::string_view kSecretsLogTarget = "tavrelo_lib::platform::secrets";

// The one start-up line saying that a file key in the data folder is all that protects the
// secrets, and `why`.
void warn_file_key_only(std::string_view why);

}  // namespace tavrelo::platform::local
