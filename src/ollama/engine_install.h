#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ollama/engine_sources.h"
#include "platform/code_signatures.h"
#include "platform/known_folders.h"
#include "platform/processes.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::ollama {

inline constexpr std::string_view kInstalled = "Installed";

// What the installation needs of the desktop.
struct InstallDesktop {
  platform::Processes& processes;
  platform::KnownFolders& folders;
  platform::CodeSignatures& signatures;
  Clock& clock;
};

// Told of each stage as it begins: its fixed word and the text shown to the user.
using InstallProgress = std::function<void(std::string_view stage, std::string_view status)>;

// Installs the model server unattended: the package manager first, else the vendor's installer,
// downloaded and run only when its address is allowed, its status is 2xx and it carries the
// publisher's code signature; then starts the server. "Installed", or the Indonesian failure
// text; a failure reports no further stage. Blocking (minutes).
Result<std::string> install_ollama_engine(const InstallDesktop& desktop, const EngineSources& sources,
                                          const InstallProgress& progress);

}  // namespace tavrelo::ollama
