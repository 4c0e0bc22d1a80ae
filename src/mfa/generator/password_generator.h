#pragma once

// Room src/mfa: password generation. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cstdint>
#include <optional>
#include <string>

#include "utils/result.h"

// The vault's password generator: random passwords, passphrases and PINs.
namespace tavrelo::mfa {

struct PasswordGeneratorOptions {
  std::string mode = "random";  // "random", "passphrase" or "pin"
  std::optional<std::int64_t> length;
  std::optional<std::int64_t> words;
  std::optional<std::string> separator;
  bool uppercase = true;
  bool lowercase = true;
  bool numbers = true;
  bool symbols = true;
};

// The generated text, or the first failing check's message. No other effect.
Result<std::string> generate_password(const PasswordGeneratorOptions& options);

}  // namespace tavrelo::mfa
