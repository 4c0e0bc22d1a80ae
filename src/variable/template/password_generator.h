#pragma once

#include <cstddef>
#include <string>

#include "utils/result.h"

namespace tavrelo::variable {

// The random mode of the vault's password generator.
struct RandomPasswordOptions {
  std::size_t length = 16;
  bool uppercase = true;
  bool lowercase = true;
  bool numbers = true;
  bool symbols = true;
};

// `length` characters drawn uniformly from the enabled groups (look-alike characters left
// out), or "Random password length must be between 8 and 128" /
// "At least one password character group must be enabled".
Result<std::string> generate_random_password(const RandomPasswordOptions& options);

}  // namespace tavrelo::variable
