#include "mfa/generator/password_generator.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "utils/secure_choice.h"

namespace tavrelo::mfa {

namespace {

constexpr std::array<std::string_view, 63> kPassphraseWords{
    "amber",  "anchor",  "apple",   "arrow",   "autumn", "beacon", "birch",   "breeze", "canyon",
    "cedar",  "cinder",  "cloud",   "cobalt",  "comet",  "coral",  "crane",   "dawn",   "delta",
    "ember",  "falcon",  "fern",    "fjord",   "flame",  "garden", "glacier", "harbor", "hazel",
    "island", "jasmine", "jungle",  "lantern", "maple",  "meadow", "meteor",  "mist",   "moon",
    "nebula", "ocean",   "olive",   "orbit",   "pearl",  "pine",   "planet",  "pluto",  "quartz",
    "rain",   "river",   "rocket",  "saffron", "shadow", "silver", "spruce",  "star",   "stone",
    "summit", "sunset",  "thunder", "tiger",   "valley", "violet", "willow",  "winter", "zenith"};

Result<std::string> random_password(const PasswordGeneratorOptions& options) {
  const std::int64_t n = options.length.value_or(16);
  if (n < 8 || n > 128) return make_error("Random password length must be between 8 and 128");
  std::vector<std::string_view> groups;
  if (options.uppercase) groups.emplace_back("ABCDEFGHJKLMNPQRSTUVWXYZ");
  if (options.lowercase) groups.emplace_back("abcdefghijkmnopqrstuvwxyz");
  if (options.numbers) groups.emplace_back("23456789");
  if (options.symbols) groups.emplace_back("!@#$%^&*()_+-=[]{}|;:,.<>?");
  if (groups.empty()) return make_error("At least one password character group must be enabled");
  SecureChoice choice;
  std::string out;
  std::string pool;
  for (std::string_view group : groups) {
    out += group[choice.index_below(group.size())];  // one of every enabled group
    pool += group;
  }
  while (out.size() < static_cast<std::size_t>(n)) out += pool[choice.index_below(pool.size())];
  for (std::size_t i = out.size() - 1; i >= 1; --i) std::swap(out[i], out[choice.index_below(i + 1)]);
  return out;
}

Result<std::string> passphrase(const PasswordGeneratorOptions& options) {
  const std::int64_t w = options.words.value_or(4);
  if (w < 3 || w > 8) return make_error("Passphrase word count must be between 3 and 8");
  const std::string separator = options.separator.value_or("-");
  if (separator != "-" && separator != "." && separator != "_")
    return make_error("Passphrase separator must be '-', '.' or '_'");
  SecureChoice choice;
  std::string out;
  for (std::int64_t i = 0; i < w; ++i) {
    if (i > 0) out += separator;
    out += kPassphraseWords[choice.index_below(kPassphraseWords.size())];
  }
  return out;
}

Result<std::string> pin(const PasswordGeneratorOptions& options) {
  const std::int64_t n = options.length.value_or(6);
  if (n < 4 || n > 12) return make_error("PIN length must be between 4 and 12");
  SecureChoice choice;
  std::string out;
  for (std::int64_t i = 0; i < n; ++i) out += static_cast<char>('0' + choice.index_below(10));
  return out;
}

}  // namespace

Result<std::string> generate_password(const PasswordGeneratorOptions& options) {
  if (options.mode == "passphrase") return passphrase(options);
  if (options.mode == "pin") return pin(options);
  return random_password(options);
}

}  // namespace tavrelo::mfa
