#include "clipboard/injection_context.h"

#include "database/runtime_settings.h"

namespace tavrelo::clipboard {

std::chrono::milliseconds InjectionContext::restore_delay() const {
  return std::chrono::milliseconds(database::runtime_settings().clipboard_restore_delay_ms.load());
}

}  // namespace tavrelo::clipboard
