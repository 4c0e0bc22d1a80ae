#pragma once

#include <filesystem>

#include "utils/result.h"

namespace tavrelo::files {

// The application's own data folder of the desktop framework: the user's roaming application-data
// folder joined with the application's identifier (not the "Tavrelo" data folder). Not created
// here; fails while no desktop is connected or the roaming folder is unknown.
Result<std::filesystem::path> app_data_folder();

}  // namespace tavrelo::files
