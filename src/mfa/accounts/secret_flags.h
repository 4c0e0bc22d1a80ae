#pragma once

#include <string_view>

// What an account's secret entries hold, for the lists: one payload read, one unprotect and one
// JSON parse, plus one read of the one-time-password entry. Never call it under the connection's lock.
namespace tavrelo::mfa {

struct SecretFlags {
  bool has_payload = false;   // a readable payload (an unreadable one counts as none)
  bool has_password = false;  // the payload's password is not null (an empty text counts)
  bool has_mfa = false;       // the payload's `totp_secret`, or a non-empty one-time-password entry
};

SecretFlags read_secret_flags(std::string_view uuid);

}  // namespace tavrelo::mfa
