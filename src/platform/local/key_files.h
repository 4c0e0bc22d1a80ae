#pragma once

#include <filesystem>
#include <vector>

// The data folder's key material lies in its ".keys" folder: the file key that stands in for the
// user's data protection where the desktop keeps none, and the credentials it protects. Whoever
// holds these reads every protected value, so they never leave the data folder: whatever copies
// its files elsewhere (a backup, an export, a diagnostic bundle) leaves them out.
namespace tavrelo::platform::local {

std::filesystem::path key_folder(const std::filesystem::path& data_dir);
std::filesystem::path user_key_path(const std::filesystem::path& data_dir);
std::filesystem::path credentials_path(const std::filesystem::path& data_dir);

// The files above, whether or not they exist now.
std::vector<std::filesystem::path> files_never_leaving_data_folder(const std::filesystem::path& data_dir);

// True for the key folder and everything below it, compared by path components after links and
// ".." are resolved, so neither another spelling nor a link into it passes.
bool never_leaves_data_folder(const std::filesystem::path& data_dir, const std::filesystem::path& path);

}  // namespace tavrelo::platform::local
