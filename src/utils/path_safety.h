#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "utils/result.h"

// Ids and names that become parts of paths, and paths that must stay inside a folder.
namespace tavrelo {

// One path component: not empty, not "." or "..", without '/', '\\' or NUL.
bool is_plain_file_name(std::string_view name);

// The last component of a stored path written with either separator, when it is a plain file
// name in valid UTF-8: a name safe to give a copy of the file.
std::optional<std::string_view> usable_final_component(std::string_view path);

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
