#pragma once

#include "platform/user_consent.h"

namespace tavrelo::platform::local {

// Linux desktops offer no user-consent verifier the program can rely on: nothing is available and
// nobody is ever verified.
class UnsupportedUserConsent final : public UserConsent {
 public:
  ConsentAvailability check_availability() override { return ConsentAvailability::unsupported; }
  bool request_verification(std::string_view) override { return false; }
};

}  // namespace tavrelo::platform::local
