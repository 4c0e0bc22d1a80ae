#pragma once

#include <filesystem>
#include <string_view>

#include "utils/result.h"

// What the program creates is the user's alone (folders 0700, files 0600): the data folder holds
// snippets, clipboard history and keys, and not every writer can be trusted to pass a mode. Files
// written where the user chose (an export) are made as the user's own file-creation mask asks.
namespace tavrelo {

// Sets the process's file-creation mask to 077 and keeps the one it replaced as the user's.
// Call first thing in main, before any thread starts: the mask is process-wide.
void make_created_files_private();

// Writes `bytes` to `path`, truncating a file already there (which keeps its mode); a file this
// call creates gets the mode the user's own mask gives.
Status write_file_for_user(const std::filesystem::path& path, std::string_view bytes);

// Creates `folder` and its missing parents with the mode the user's own mask gives.
Status create_folders_for_user(const std::filesystem::path& folder);

}  // namespace tavrelo
