#pragma once

#include <cstddef>
#include <string_view>

#include "utils/result.h"

// The shared LAN token guards every LAN route and travels with every request: a short one is
// guessed over the network in hours.
namespace tavrelo::database {

inline constexpr std::size_t kMinimumLanTokenLength = 16;
inline constexpr std::string_view kLanTokenTooShort = "The LAN token must be at least 16 characters long";

// Refuses a page's write of a non-empty `sync_lan_token` shorter than the minimum; an empty one
// switches the LAN routes off and is fine.
Status check_lan_token_write(std::string_view key, std::string_view value);

}  // namespace tavrelo::database
