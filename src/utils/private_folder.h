#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"
#include "utils/unique_fd.h"

// A folder of the user's own in a place other users can write to (the temporary folder): it is
// opened without following a link, must belong to the user, and is kept 0700, so that nobody
// else can plant, replace or remove what the program keeps there. Its files are reached through
// the folder's descriptor, never through a path another user could swap.
namespace tavrelo {

// The folder, checked. `create` makes it when missing; without it a missing folder gives an
// invalid descriptor. Errors name the folder by `description` ("editing folder").
Result<UniqueFd> open_private_folder(const std::filesystem::path& folder, bool create,
                                     std::string_view description);

// Creates `name` in the folder as a new 0600 file holding `bytes`; nothing already there under
// the name (a link included) is written through. A failed write removes the file.
Status write_new_private_file(int folder_fd, const std::string& name, std::span<const std::uint8_t> bytes);

// The bytes of the regular file `name` in the folder, not following a link.
Result<std::vector<std::uint8_t>> read_private_file(int folder_fd, const std::string& name);

}  // namespace tavrelo
