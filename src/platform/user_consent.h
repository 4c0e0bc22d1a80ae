#pragma once

#include <cstdint>
#include <string_view>

namespace tavrelo::platform {

// The desktop's biometric or device-PIN consent check of the signed-in user.
enum class ConsentAvailability : std::uint8_t {
  available,
  device_not_present,
  not_configured_for_user,
  disabled_by_policy,
  device_busy,
  unsupported,  // no such facility, or it could not be asked
};

class UserConsent {
 public:
  virtual ~UserConsent() = default;

  virtual ConsentAvailability check_availability() = 0;
  // Shows `message` and waits for the user; true only when the user was verified.
  virtual bool request_verification(std::string_view message) = 0;
};

}  // namespace tavrelo::platform
