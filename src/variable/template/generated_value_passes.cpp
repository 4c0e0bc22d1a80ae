#include <algorithm>
#include <charconv>

#include "mfa/generator/password_generator.h"
#include "utils/secure_choice.h"
#include "variable/input/literal_hash.h"
#include "variable/template/template_passes.h"
#include "variable/template/template_patterns.h"
#include "variable/template/text_edit.h"

namespace tavrelo::variable {

namespace {

std::size_t password_length(std::optional<std::string_view> digits) {
  constexpr std::size_t kDefault = 16;
  if (!digits) return kDefault;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(digits->data(), digits->data() + digits->size(), value);
  // \d is Unicode-aware: other scripts' digits do not parse here and give the default.
  if (error != std::errc() || end != digits->data() + digits->size()) return kDefault;
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(value, 8, 128));
}

}  // namespace

void insert_passwords(std::string& text) {
  // Matches are taken from the text as it stands when the pass starts.
  struct Found {
    std::string variable;
    std::optional<std::string> digits;
  };
  std::vector<Found> found;
  for (const auto& match : password_pattern().find_all(text))
    found.push_back({std::string(match.text()),
                     match.group(1) ? std::optional<std::string>(*match.group(1)) : std::nullopt});
  for (const Found& each : found) {
    mfa::PasswordGeneratorOptions options;
    options.length = static_cast<std::int64_t>(password_length(each.digits));
    auto password = mfa::generate_password(options);
    // Symbols may spell "#{"; escaped, a password can never open a variable for later passes.
    if (password) replace_every(text, each.variable, escape_outside_value(*password));
  }
}

void insert_random_choices(std::string& text) {
  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& match : random_pattern().find_all(text))
    found.emplace_back(std::string(match.text()), std::string(*match.group(1)));
  SecureChoice choice;
  for (const auto& [variable, options_text] : found) {
    std::vector<std::string_view> options;
    const std::string_view all = options_text;
    for (std::size_t from = 0;;) {
      const std::size_t bar = all.find('|', from);
      options.push_back(all.substr(from, bar - from));
      if (bar == std::string_view::npos) break;
      from = bar + 1;
    }
    replace_every(text, variable, options[choice.index_below(options.size())]);
  }
}

}  // namespace tavrelo::variable
