#include "services/magic_menu/vault_autofill_targets.h"

#include "injection/raw_text_injection.h"
#include "popups/popup_windows.h"
#include "services/magic_menu/insertion_target.h"
#include "window_model/labels.h"

namespace tavrelo::magic_menu {

mfa::AutofillTargets vault_autofill_targets(WindowServices& services, Clock& clock) {
  return mfa::AutofillTargets{
      // The hide path also schedules the pop-up's idle close; a failure leaves the autofill going.
      [&services] {
        (void)services.overlays.hide_overlay_window(window_spec(PopupWindowKind::mfa_menu).label);
      },
      [&services] {
        if (services.windows.focused_label() == host::kMainLabel)
          (void)services.windows.minimize(host::kMainLabel);
      },
      [&services] { return target_accepts_insertion(services.overlays.restore_previous_foreground(), {}); },
      [](std::string_view text) { (void)clipboard::insert_raw_text(text); },
      [](mfa::AutofillKey key) {
        (void)clipboard::press_raw_key(key == mfa::AutofillKey::tab ? clipboard::Key::Tab
                                                                    : clipboard::Key::Enter);
      },
      clock,
  };
}

}  // namespace tavrelo::magic_menu
