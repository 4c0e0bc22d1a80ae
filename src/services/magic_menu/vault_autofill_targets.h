#pragma once

#include "mfa/actions/vault_autofill.h"
#include "services/magic_menu/window_services.h"

// The vault's autofill reaches the pop-up windows, the focus return and the injector through the
// window side the program installed.
namespace tavrelo::magic_menu {

// `services` and `clock` must outlive the targets.
mfa::AutofillTargets vault_autofill_targets(WindowServices& services, Clock& clock);

}  // namespace tavrelo::magic_menu
