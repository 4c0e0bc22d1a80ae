#include "trigger/password_triggers.h"

#include <algorithm>

namespace tavrelo::trigger {

namespace {

bool begins_a_longer_keyword(const PasswordTrigger& row) {
  return std::any_of(kPasswordTriggers.begin(), kPasswordTriggers.end(), [&](const PasswordTrigger& other) {
    return other.keyword.size() > row.keyword.size() && other.keyword.starts_with(row.keyword);
  });
}

}  // namespace

std::optional<PasswordTriggerHit> find_password_trigger(std::string_view buffer) {
  if (buffer.empty()) return std::nullopt;
  const bool trailing_space = buffer.back() == ' ';
  const std::string_view text = trailing_space ? buffer.substr(0, buffer.size() - 1) : buffer;
  for (const PasswordTrigger& row : kPasswordTriggers) {
    if (!text.ends_with(row.keyword)) continue;
    if (!trailing_space && begins_a_longer_keyword(row)) continue;
    return PasswordTriggerHit{&row, row.keyword.size() + (trailing_space ? 1 : 0)};
  }
  return std::nullopt;
}

mfa::PasswordGeneratorOptions generator_options(const PasswordTrigger& trigger) {
  mfa::PasswordGeneratorOptions options;
  options.mode = std::string(trigger.mode);
  if (trigger.mode == "passphrase") {
    options.words = 4;
    options.separator.emplace(1, '-');
    options.uppercase = options.lowercase = options.numbers = options.symbols = false;
  } else if (trigger.mode == "pin") {
    options.length = trigger.length;
    options.uppercase = options.lowercase = options.symbols = false;
    options.numbers = true;
  } else {
    options.length = trigger.length;
  }
  return options;
}

}  // namespace tavrelo::trigger
