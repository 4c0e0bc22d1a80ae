#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

// Creates the folder (and its parents) when missing.
Status ensure_data_folder(const std::filesystem::path& folder);

}  // namespace tavrelo::setup
