#pragma once

#include <filesystem>
#include <string_view>

#include "utils/result.h"

// Ids and names that become parts of paths, and paths that must stay inside a folder.
namespace tavrelo {

// One path component: not empty, not "." or "..", without '/', '\\' or NUL.
bool is_plain_file_name(std::string_view name);

// Whether `candidate` lies inside `root`, compared by path components after both are made
// absolute and resolved (symbolic links of existing parts followed, "." and ".." removed); never
// by text prefix. The root itself counts only when `allow_root` is set.
bool lies_within(const std::filesystem::path& root, const std::filesystem::path& candidate,
                 bool allow_root = false);

// `root` / `relative`, resolved, when that lies strictly inside `root`; otherwise `refusal`.
Result<std::filesystem::path> join_within(const std::filesystem::path& root,
                                          const std::filesystem::path& relative,
                                          std::string_view refusal = "path is outside its folder");

}  // namespace tavrelo
