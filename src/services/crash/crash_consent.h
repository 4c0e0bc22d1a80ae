#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::crash {

inline constexpr std::string_view kConsentKey = "crash_reporting_enabled";
inline constexpr std::string_view kDeviceIdKey = "device_id";

// The user's consent: only a stored "true" or "1" is one.
bool crash_reporting_opted_in();
// Stores "true" or "false"; the store's error text on failure.
Status set_crash_reporting_opted_in(bool enabled);

// The installation's anonymous id: the stored one when it is not blank, else a new random UUID,
// stored for next time (a failed write still returns it).
std::string get_or_create_device_id();

}  // namespace tavrelo::crash
