#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "utils/result.h"

namespace tavrelo::setup {

// The inputs that choose the data folder, apart so that resolution is testable.
struct DataFolderSources {
  std::optional<std::filesystem::path> override_dir;  // --data-dir
  std::optional<std::string> xdg_data_home;           // $XDG_DATA_HOME
  std::optional<std::string> home;                    // $HOME
};

// The sources from this process's environment, with the given --data-dir.
DataFolderSources data_folder_sources_from_environment(std::optional<std::filesystem::path> override_dir);

// --data-dir as given (made absolute); else $XDG_DATA_HOME/Tavrelo; else ~/.local/share/Tavrelo.
// A relative or empty $XDG_DATA_HOME is ignored, as the base-directory convention asks.
Result<std::filesystem::path> resolve_data_folder(const DataFolderSources& sources);

// An entry of the data folder found open to other users at start-up.
struct WiderEntry {
  std::string name;  // "data folder" or one of the database's fixed file names
  std::filesystem::perms found;
  std::filesystem::perms narrowed_to;
  std::optional<std::string> failure;  // why it could not be narrowed
};

// Creates the folder (and its parents) when missing, readable by the user alone (0700). A folder
// already there, the database with its WAL and shared-memory files, or the key folder with its
// files, that other users may read is narrowed to the user; those entries are returned for the
// log, which is not open yet.
Result<std::vector<WiderEntry>> ensure_data_folder(const std::filesystem::path& folder);

// One start-up log line per entry: fixed names and modes, never a path.
void log_wider_entries(const std::vector<WiderEntry>& entries);

}  // namespace tavrelo::setup
