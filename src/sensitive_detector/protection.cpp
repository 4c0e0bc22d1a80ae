#include "sensitive_detector/protection.h"

#include "database/secret_preferences.h"
#include "utils/utf8.h"

namespace tavrelo::sensitive_detector {

std::optional<std::string> dpapi_protect(std::string_view plain) {
  const auto protector = database::secret_protector();
  if (!protector) return std::nullopt;
  auto stored = protector->protect(plain);
  if (!stored || !is_dpapi_protected(*stored)) return std::nullopt;
  return stored;
}

std::optional<std::string> dpapi_unprotect(std::string_view stored) {
  if (!is_dpapi_protected(stored)) return std::nullopt;
  const auto protector = database::secret_protector();
  if (!protector) return std::nullopt;
  auto plain = protector->unprotect(stored);
  if (!plain) return std::nullopt;
  return utf8::to_valid(*plain);
}

bool is_dpapi_protected(std::string_view text) {
  return text.starts_with(database::kProtectedPrefix);
}

}  // namespace tavrelo::sensitive_detector
