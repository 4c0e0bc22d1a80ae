#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "mfa/generator/password_generator.h"

namespace tavrelo::trigger {

struct PasswordTrigger {
  std::string_view keyword;
  std::string_view mode;  // "random", "passphrase" or "pin"
  int length;             // not read for "passphrase"
};

// Tested in this order; the first keyword the typed text ends with wins.
inline constexpr std::array<PasswordTrigger, 16> kPasswordTriggers{{
    {"!genpass", "random", 16},
    {"!passphrase", "passphrase", 0},
    {"!pwd128", "random", 128},
    {"!pwd64", "random", 64},
    {"!pwd32", "random", 32},
    {"!pwd24", "random", 24},
    {"!pwd20", "random", 20},
    {"!pwd16", "random", 16},
    {"!pwd12", "random", 12},
    {"!pwd8", "random", 8},
    {"!pin10", "pin", 10},
    {"!pin8", "pin", 8},
    {"!pin6", "pin", 6},
    {"!pin4", "pin", 4},
    {"!pin", "pin", 4},
    {"!pwd", "random", 16},
}};

struct PasswordTriggerHit {
  const PasswordTrigger* trigger = nullptr;
  std::size_t erase_count = 0;  // the keyword's characters, plus the trailing space
};

// The built-in trigger the typed text ends with, optionally followed by one space. A keyword
// that begins a longer one ("!pwd", "!pin", "!pwd12") fires only with that space, so that the
// longer keywords can be typed to the end.
std::optional<PasswordTriggerHit> find_password_trigger(std::string_view buffer);

mfa::PasswordGeneratorOptions generator_options(const PasswordTrigger& trigger);

}  // namespace tavrelo::trigger
