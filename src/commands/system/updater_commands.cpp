#include "commands/system/updater_commands.h"

#include <string>

#include "database/preference_store.h"
#include "services/updater/rollback.h"
#include "utils/log.h"
#include "utils/threads/guarded_value.h"
#include "utils/threads/quitting.h"
#include "webui/maker_origin.h"
#include "webui/updater_key.h"

namespace tavrelo::commands {

namespace {

constexpr std::string_view kPreviousManifestPath = "/api/updater/previous.json";

// The placeholder's private half is held by nobody: say so instead of reporting a key mismatch.
std::string trusted_public_key() {
  if (webui::kConfiguredUpdaterPublicKey == webui::kPlaceholderUpdaterPublicKey) return {};
  return std::string(webui::kConfiguredUpdaterPublicKey);
}

GuardedValue<UpdaterDesktop>& updater_desktop_slot() {
  static GuardedValue<UpdaterDesktop> slot;
  return slot;
}

// On success the host is already ending the loop to restart; the page never sees this answer.
Result<Json> rollback_to_previous_version(const CommandCall&) {
  const UpdaterDesktop desktop = updater_desktop_slot().get();
  updater::RollbackTargets targets;
  targets.manifest_endpoint = webui::maker_origin() + std::string(kPreviousManifestPath);
  targets.public_key = trusted_public_key();
  targets.download_folder = desktop.data_folder;
  targets.installer = desktop.installer.get();
  targets.restart = desktop.restart;
  targets.previous_version = database::preference_or_none(updater::kPreviousVersionPreference);
  TAVRELO_TRY(updater::roll_back_to_previous_version(targets));
  return Json(nullptr);
}

// Lets an external installer end the program: from now on a close request really closes.
Result<Json> prepare_update(const CommandCall&) {
  log::info(updater::kUpdaterLogTarget,
            "[UPDATER] Preparing for update. Setting IS_QUITTING to true to allow NSIS to kill the app.");
  is_quitting().exchange(true);
  return Json(nullptr);
}

}  // namespace

void set_updater_desktop(UpdaterDesktop desktop) {
  updater_desktop_slot().set(std::move(desktop));
}

void register_updater_commands(CommandRegistry& registry) {
  registry.add("rollback_to_previous_version", rollback_to_previous_version);
  registry.add("prepare_update", prepare_update);
}

}  // namespace tavrelo::commands
