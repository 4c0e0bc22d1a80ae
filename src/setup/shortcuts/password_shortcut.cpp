#include "setup/shortcuts/password_shortcut.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "database/runtime_settings.h"
#include "setup/shortcuts/global_shortcut_handlers.h"
#include "utils/log.h"

namespace tavrelo::setup {

namespace {

constexpr std::int64_t kDefaultLength = 16;
constexpr std::int64_t kShortestLength = 8;
constexpr std::int64_t kLongestLength = 64;

// An unsigned decimal number with an optional leading "+" and nothing else.
std::optional<std::uint64_t> unsigned_decimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return database::parse_unsigned_decimal(text);
}

std::int64_t password_length(const PreferenceReader& read) {
  const std::optional<std::string> stored = read("password_gen_length");
  const std::optional<std::uint64_t> length = stored ? unsigned_decimal(*stored) : std::nullopt;
  if (!length) return kDefaultLength;
  return static_cast<std::int64_t>(std::clamp<std::uint64_t>(*length, kShortestLength, kLongestLength));
}

bool group_on(const PreferenceReader& read, std::string_view key) {
  return read(key) != std::optional<std::string>("false");
}

void warn_failed(std::string_view error) {
  log::warn(kShortcutsLogTarget, "[SHORTCUT] Password generation failed: " + std::string(error));
}

}  // namespace

mfa::PasswordGeneratorOptions password_options_from_preferences(const PreferenceReader& read) {
  mfa::PasswordGeneratorOptions options;
  options.mode = "random";
  options.length = password_length(read);
  options.uppercase = group_on(read, "password_gen_use_upper");
  options.lowercase = group_on(read, "password_gen_use_lower");
  options.numbers = group_on(read, "password_gen_use_numbers");
  options.symbols = group_on(read, "password_gen_use_symbols");
  if (!options.uppercase && !options.lowercase && !options.numbers && !options.symbols)
    options.uppercase = options.lowercase = options.numbers = options.symbols = true;
  return options;
}

PasswordShortcut::PasswordShortcut(PasswordShortcutTargets targets, runtime::Runtime& runtime)
    : targets_(std::move(targets)), runtime_(runtime), clipboard_(targets_.clipboard, runtime) {}

PasswordShortcut::~PasswordShortcut() {
  presses_.close();
  work_.close();
}

host::GlobalShortcuts::Handler PasswordShortcut::handler() {
  return on_press(
      presses_, [this] { spawn_while_open(runtime_, work_, [this] { generate_password_from_shortcut(); }); });
}

void PasswordShortcut::generate_password_from_shortcut() {
  const Result<std::string> password =
      mfa::generate_password(password_options_from_preferences(targets_.read_preference));
  if (!password) return warn_failed(password.error_text());
  if (Status put = clipboard_.put_password_on_clipboard(*password); !put)
    return warn_failed(put.error_text());
  log::info(kShortcutsLogTarget,
            "[SHORTCUT] Password generated, injecting into active window and copied to clipboard");
  (void)targets_.inject_text(*password);
  if (targets_.notify)
    targets_.notify(kPasswordNotificationTitle,
                    "A secure " + std::to_string(password->size()) +
                        "-character password has been typed and copied to your clipboard. It will be cleared "
                        "in 30 seconds.");
}

}  // namespace tavrelo::setup
