#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "database/secret_preferences.h"

namespace tavrelo::database::tests {

// A reversible stand-in for the platform's protection: "dpapi:" + the text reversed. It refuses
// texts it did not make, like the real one refuses another user's blobs.
class ReversingProtector final : public SecretProtector {
 public:
  std::optional<std::string> protect(std::string_view plain) override {
    return std::string(kProtectedPrefix) + std::string(plain.rbegin(), plain.rend()) + "~";
  }
  std::optional<std::string> unprotect(std::string_view stored) override {
    if (!stored.starts_with(kProtectedPrefix) || !stored.ends_with("~")) return std::nullopt;
    const auto body = stored.substr(kProtectedPrefix.size(), stored.size() - kProtectedPrefix.size() - 1);
    return std::string(body.rbegin(), body.rend());
  }
};

}  // namespace tavrelo::database::tests
