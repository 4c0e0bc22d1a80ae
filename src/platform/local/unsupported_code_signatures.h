#pragma once

#include "platform/code_signatures.h"

namespace tavrelo::platform::local {

// Linux desktops have no system-wide code signatures: nothing downloaded passes the check.
class UnsupportedCodeSignatures final : public CodeSignatures {
 public:
  Status verify_publisher(const std::filesystem::path&, std::string_view) override {
    return Error("code signatures cannot be checked on this desktop");
  }
};

}  // namespace tavrelo::platform::local
