#include "platform/sim/facilities/sim_keyboard.h"

#include "platform/sim/model/key_state.h"
#include "platform/sim/model/us_layout.h"

namespace tavrelo::platform::sim {

LayoutId SimKeyboard::layout_of_thread(ThreadId thread) {
  std::lock_guard guard(core_.mutex);
  const SimApp* app = core_.app_by_thread(thread);
  return app ? app->setup.layout : layout::kUnitedStates;
}

std::int16_t SimKeyboard::key_state(VirtualKey key) {
  std::lock_guard guard(core_.mutex);
  return reported_state(core_.keys, key);
}

KeyTranslation SimKeyboard::to_unicode(VirtualKey key, std::uint16_t scan, const KeyStateTable& state,
                                       LayoutId layout) {
  return translate_key(key, scan, state, layout);
}

std::uint16_t SimKeyboard::scan_code(VirtualKey key, LayoutId) {
  return scan_code_of(key);
}

std::optional<KeyCombo> SimKeyboard::key_for_char(char32_t ch, LayoutId layout) {
  return sim::key_for_char(ch, layout);
}

}  // namespace tavrelo::platform::sim
