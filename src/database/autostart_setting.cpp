#include "database/autostart_setting.h"

#include "database/preference_store.h"

namespace tavrelo::database {

namespace {
constexpr std::string_view kSwitchedOff = "true";
}

Status enable_autostart(const AutostartEntry& entry) {
  TAVRELO_TRY(delete_preference(kAutostartDisabledByUserKey));
  return entry.create();
}

Status disable_autostart(const AutostartEntry& entry) {
  TAVRELO_TRY(write_preference(kAutostartDisabledByUserKey, kSwitchedOff));
  return entry.remove();
}

Status restore_autostart_at_startup(const AutostartEntry& entry) {
  if (entry.present()) return {};
  auto choice = read_preference(kAutostartDisabledByUserKey);
  if (!choice.ok() || *choice == kSwitchedOff) return {};
  return entry.create();
}

}  // namespace tavrelo::database
