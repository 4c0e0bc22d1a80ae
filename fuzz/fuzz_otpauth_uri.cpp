// Authenticator set-up links, pasted by the user or read from a QR picture: parsing either refuses
// or gives an account whose secret makes codes and whose names and alias are valid UTF-8, and the
// percent decoding of any text is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "mfa/codes/totp.h"
#include "mfa/exchange/otpauth_uri.h"
#include "utils/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrelo;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(utf8::is_valid(mfa::percent_decode_component(text)));
  const auto account = mfa::parse_otpauth_uri(text);
  if (!account.ok()) return 0;
  FUZZ_CHECK(!account->secret.empty());
  FUZZ_CHECK(mfa::decode_base32_secret(account->secret).ok());
  FUZZ_CHECK(utf8::is_valid(account->account_name));
  FUZZ_CHECK(!account->issuer || utf8::is_valid(*account->issuer));
  FUZZ_CHECK(utf8::is_valid(mfa::otpauth_base_alias(*account)));
  return 0;
}
