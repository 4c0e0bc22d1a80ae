#include "services/magic_menu/insertion_target.h"

#include "utils/log.h"

namespace tavrelo::magic_menu {

namespace {

constexpr std::string_view kInsertionTargetLogTarget = "tavrelo_lib::services::magic_menu::insertion";

}  // namespace

bool target_accepts_insertion(FocusReturn verdict, const Notify& notify) {
  if (verdict != FocusReturn::lost) return true;
  // Typed into the wrong window the item could land anywhere, a password field included.
  log::warn(kInsertionTargetLogTarget, "[INSERT] The target window was lost or closed; nothing was inserted");
  if (notify) notify(kTargetLostTitle, kTargetLostText);
  return false;
}

}  // namespace tavrelo::magic_menu
