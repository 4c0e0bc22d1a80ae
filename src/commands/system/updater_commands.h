#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "commands/router/registry.h"
#include "platform/update_installer.h"

namespace tavrelo::commands {

// What a rollback acts on: the desktop's installer, the folder the package is downloaded into,
// and the host's restart. Connected once the host runs; until then a rollback fails.
struct UpdaterDesktop {
  std::shared_ptr<platform::UpdateInstaller> installer;
  std::filesystem::path data_folder;
  std::function<void()> restart;
};
void set_updater_desktop(UpdaterDesktop desktop);

// `rollback_to_previous_version` and `prepare_update`.
void register_updater_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
