#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::updater {

// Checks a downloaded package against a signature made by the release signing key.
// `public_key` is the key file ("untrusted comment: ...\n<base64 key>") either as it is or wrapped
// in one line of base64, as the build setting carries it; `signature` is the signature file, also
// either way. Accepted: the prehashed algorithm ("ED": Ed25519 over the file's BLAKE2b-512 digest)
// and the legacy one ("Ed": over the file itself). The signature's key id must be the key's, and
// the global signature over the signature and its trusted comment must verify as well. Answers
// that trusted comment: only now can what it says be believed.
Result<std::string> verify_package_signature(const std::filesystem::path& package, std::string_view signature,
                                             std::string_view public_key);

}  // namespace tavrelo::updater
