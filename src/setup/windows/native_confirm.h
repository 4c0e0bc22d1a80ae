#pragma once

#include "host/desktop/dialogs.h"
#include "services/magic_menu/window_services.h"

namespace tavrelo::setup {

// A question as the host's message dialog, its OK and Cancel buttons carrying the question's own
// labels; none without dialogs.
magic_menu::Confirm native_confirm(host::Dialogs* dialogs);

}  // namespace tavrelo::setup
