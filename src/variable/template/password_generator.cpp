#include "variable/template/password_generator.h"

#include "variable/template/secure_choice.h"

namespace tavrelo::variable {

Result<std::string> generate_random_password(const RandomPasswordOptions& options) {
  if (options.length < 8 || options.length > 128)
    return make_error("Random password length must be between 8 and 128");
  std::string alphabet;
  if (options.uppercase) alphabet += "ABCDEFGHJKLMNPQRSTUVWXYZ";
  if (options.lowercase) alphabet += "abcdefghijkmnopqrstuvwxyz";
  if (options.numbers) alphabet += "23456789";
  if (options.symbols) alphabet += "!@#$%^&*()_+-=[]{}|;:,.<>?";
  if (alphabet.empty()) return make_error("At least one password character group must be enabled");
  SecureChoice choice;
  std::string password;
  password.reserve(options.length);
  for (std::size_t i = 0; i < options.length; ++i) password += alphabet[choice.index_below(alphabet.size())];
  return password;
}

}  // namespace tavrelo::variable
