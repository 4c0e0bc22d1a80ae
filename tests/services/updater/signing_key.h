#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace tavrelo::updater::tests {

// A release signing key made for the test with the minisign tool, and signatures made with it.
class SigningKey {
 public:
  // Nothing when the minisign tool is missing (scripts/bootstrap installs it).
  static std::optional<SigningKey> make();

  // The public key as the build setting carries it: its key file in one line of base64.
  std::string public_key_setting() const;
  // The signature file of `file`, base64-wrapped as a release manifest carries it. `legacy`
  // signs the file itself instead of its BLAKE2b-512 digest; a `trusted_comment` replaces the
  // tool's own.
  std::string sign(const std::filesystem::path& file, bool legacy = false,
                   const std::string& trusted_comment = {}) const;
  // The signature file as the tool wrote it.
  std::string signature_file_text(const std::filesystem::path& file, bool legacy = false,
                                  const std::string& trusted_comment = {}) const;

 private:
  SigningKey() = default;

  std::shared_ptr<tavrelo::testing::TempDir> folder_ = std::make_shared<tavrelo::testing::TempDir>();
};

inline constexpr const char* kNoMinisign =
    "the minisign tool is not installed (scripts/bootstrap installs it): signatures cannot be made";

}  // namespace tavrelo::updater::tests
