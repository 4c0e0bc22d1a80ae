#include "commands/vault/password_generator_commands.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include "mfa/generator/password_generator.h"
#include "utils/json_record.h"

namespace tavrelo::commands {

namespace {

enum class GeneratorMode { Random, Passphrase, Pin };

// The page's request: `mode` must name one of the three modes and all four switches must be there,
// whatever the mode; counts are unsigned.
struct GeneratorRequest {
  GeneratorMode mode = GeneratorMode::Random;
  std::optional<std::uint64_t> length;
  std::optional<std::uint64_t> words;
  std::optional<std::string> separator;
  bool uppercase = true;
  bool lowercase = true;
  bool numbers = true;
  bool symbols = true;
};

}  // namespace

}  // namespace tavrelo::commands

namespace tavrelo::json {

template <>
struct EnumTraits<commands::GeneratorMode> {
  using E = commands::GeneratorMode;
  static constexpr std::string_view name = "PasswordMode";
  static constexpr std::array variants{Variant{E::Random, "random"}, Variant{E::Passphrase, "passphrase"},
                                       Variant{E::Pin, "pin"}};
};

template <>
struct RecordTraits<commands::GeneratorRequest> {
  using R = commands::GeneratorRequest;
  static constexpr std::string_view name = "PasswordGeneratorOptions";
  static auto fields() {
    return std::make_tuple(field("mode", &R::mode), field("length", &R::length), field("words", &R::words),
                           field("separator", &R::separator), field("uppercase", &R::uppercase),
                           field("lowercase", &R::lowercase), field("numbers", &R::numbers),
                           field("symbols", &R::symbols));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::commands {

namespace {

// Counts beyond the generator's range stay out of range rather than wrapping.
std::optional<std::int64_t> saturated(std::optional<std::uint64_t> count) {
  if (!count) return std::nullopt;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(std::min(*count, kMax));
}

std::string mode_name(GeneratorMode mode) {
  return std::string(json::variant_name(mode));
}

Result<Json> vault_generate_password(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const GeneratorRequest request, call.args.required<GeneratorRequest>("options"));
  mfa::PasswordGeneratorOptions options;
  options.mode = mode_name(request.mode);
  options.length = saturated(request.length);
  options.words = saturated(request.words);
  options.separator = request.separator;
  options.uppercase = request.uppercase;
  options.lowercase = request.lowercase;
  options.numbers = request.numbers;
  options.symbols = request.symbols;
  TAVRELO_ASSIGN_OR_RETURN(std::string password, mfa::generate_password(options));
  return Json(std::move(password));
}

}  // namespace

void register_password_generator_commands(CommandRegistry& registry) {
  registry.add("vault_generate_password", vault_generate_password);
}

}  // namespace tavrelo::commands
