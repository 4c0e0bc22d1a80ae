#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

// Reading an authenticator set-up link ("otpauth://totp/Issuer:account?secret=...&issuer=...")
// into the parts of a new one-time-password account.
namespace tavrelo::mfa {

struct OtpauthAccount {
  std::optional<std::string> issuer;  // the query's issuer, else the label's
  std::string account_name;
  std::string secret;  // upper-cased, not percent-decoded
};

// "+" becomes a space; "%" with one or two hexadecimal digits becomes that octet, "%" with anything
// else is dropped together with the (up to two) characters it took. Octets that do not form UTF-8
// become U+FFFD.
std::string percent_decode_component(std::string_view text);

// Refuses a text without the exact "otpauth://totp/" prefix, a "?" or a secret with "QR code could
// not be decoded", and a secret that is not base32 or parameters other than SHA1, 6 digits and
// 30 seconds (codes are always made with those) with kUnsupportedTotpSecret.
Result<OtpauthAccount> parse_otpauth_uri(std::string_view uri);

// The issuer lower-cased with spaces as "-", else the account name up to its first "@".
std::string otpauth_base_alias(const OtpauthAccount& account);

}  // namespace tavrelo::mfa
