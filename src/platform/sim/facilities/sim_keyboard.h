#pragma once

#include "platform/keyboard_layout.h"
#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

// The sim keeps one key state: what the input thread last processed, so `key_state` and
// `async_key_state` agree.
class SimKeyboard final : public KeyboardLayout {
 public:
  explicit SimKeyboard(DesktopCore& core) : core_(core) {}

  LayoutId layout_of_thread(ThreadId thread) override;
  std::int16_t key_state(VirtualKey key) override;
  std::int16_t async_key_state(VirtualKey key) override { return key_state(key); }
  KeyTranslation to_unicode(VirtualKey key, std::uint16_t scan, const KeyStateTable& state,
                            LayoutId layout) override;
  std::uint16_t scan_code(VirtualKey key, LayoutId layout) override;
  std::optional<KeyCombo> key_for_char(char32_t ch, LayoutId layout) override;

 private:
  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
