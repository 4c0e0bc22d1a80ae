#include "services/magic_menu/queued_paste.h"

#include <memory>

#include "injection/key_sender.h"
#include "injection/paste_queue/paste_queue.h"
#include "platform/platform.h"
#include "popups/overlay_windows.h"
#include "services/magic_menu/window_services.h"
#include "utils/threads/runtime.h"

namespace tavrelo::magic_menu {

Result<bool> paste_next_into_previous_window() {
  const std::shared_ptr<WindowServices> services = window_services();
  if (!services) return Error(kWindowsUnavailable);
  platform::Platform& desktop = services->desktop;
  const clipboard::PasteStepServices step{
      desktop.clipboard(),
      [services] { return services->overlays.restore_previous_foreground() != FocusReturn::lost; },
      [&desktop] {
        auto keys = std::make_shared<clipboard::KeySender>(desktop.injection(), desktop.keyboard(),
                                                           process_clock_handle());
        runtime::process_runtime().spawn_blocking(
            [keys](const runtime::AbortHandle&) { keys->paste_chord(); });
      },
      process_clock(),
  };
  return clipboard::paste_next_queued_entry(clipboard::paste_queue_state(), step);
}

}  // namespace tavrelo::magic_menu
