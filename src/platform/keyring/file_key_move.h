#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/keyring/secret_keyring.h"

namespace tavrelo::platform::keyring {

struct MovedFileKey {
  std::size_t credentials = 0;
  // Whether the files were erased once their contents were in the keyring.
  Status erased;
};

// Moves the data folder's file key, and the credentials the file key protects, into the keyring
// under `folder`, reads the key back from there, then erases the credentials file and the key file,
// in that order. Nothing protected with the key is touched: the key itself moves. A failure before
// the erasing leaves both files as they were.
Result<MovedFileKey> move_file_key_into(SecretKeyring& keyring, const std::filesystem::path& data_dir,
                                        const std::string& folder, const Bytes& file_key);

// The label the keyring shows for a data folder's protection key.
std::string protection_key_label(const std::string& folder);

}  // namespace tavrelo::platform::keyring
