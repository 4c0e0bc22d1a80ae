#include "injection/injection_context.h"

#include "database/runtime_settings.h"

namespace tavrelo::clipboard {

std::chrono::milliseconds InjectionContext::restore_delay() const {
  return std::chrono::milliseconds(database::runtime_settings().clipboard_restore_delay_ms.load());
}

SavedClipboard InjectionContext::keep_text() {
  return restore.content_to_keep([this] {
    return SavedClipboard{read_text_or_none(clipboard), std::nullopt};
  });
}

SavedClipboard InjectionContext::keep_text_and_image() {
  return restore.content_to_keep([this] { return save_text_and_image(clipboard); });
}

void InjectionContext::restore_later(SavedClipboard kept, std::uint32_t pasted) {
  restore.schedule(std::move(kept), pasted, restore_delay());
}

}  // namespace tavrelo::clipboard
