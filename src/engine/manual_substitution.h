#pragma once

#include <memory>
#include <string_view>

#include "engine/substitution.h"
#include "trigger/substitution_request.h"
#include "utils/result.h"

// Snippets chosen outside the typing path (a snippet's hotkey, a menu's item) run through the
// substitution engine of the program's typing system, which start-up installs here.
namespace tavrelo::engine {

class TypingSystem;
struct ManualSubstitutionSlot;

inline constexpr std::string_view kTypingSystemNotRunning = "The typing system is not running";

// Installs `typing` for `run_manual_substitution` until this object goes. Going waits for the
// substitutions under way; later ones fail.
class InstalledManualSubstitution {
 public:
  explicit InstalledManualSubstitution(TypingSystem& typing);
  ~InstalledManualSubstitution();
  InstalledManualSubstitution(const InstalledManualSubstitution&) = delete;
  InstalledManualSubstitution& operator=(const InstalledManualSubstitution&) = delete;

 private:
  std::shared_ptr<ManualSubstitutionSlot> slot_;
};

// Runs on the calling thread; fails with `kTypingSystemNotRunning` while none is installed.
Result<SubstitutionOutcome> run_manual_substitution(const trigger::SubstitutionRequest& request);

}  // namespace tavrelo::engine
