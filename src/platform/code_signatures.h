#pragma once

#include <filesystem>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::platform {

// The system's check of a program file's code signature, before the program runs a file it
// downloaded.
class CodeSignatures {
 public:
  virtual ~CodeSignatures() = default;

  // Succeeds only when `file` carries a valid signature whose signer is `publisher`; the error
  // says why not.
  virtual Status verify_publisher(const std::filesystem::path& file, std::string_view publisher) = 0;
};

}  // namespace tavrelo::platform
