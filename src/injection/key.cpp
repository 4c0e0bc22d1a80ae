#include "injection/key.h"

namespace tavrelo::clipboard {

namespace vk = platform::vk;

platform::VirtualKey key_to_vk(Key key) {
  const int index = static_cast<int>(key);
  if (key >= Key::F1 && key <= Key::F12) return vk::function_key(index - static_cast<int>(Key::F1) + 1);
  if (key >= Key::A && key <= Key::Z)
    return vk::letter(static_cast<char>('A' + index - static_cast<int>(Key::A)));
  if (key >= Key::Digit0 && key <= Key::Digit9) return vk::digit(index - static_cast<int>(Key::Digit0));
  switch (key) {
    case Key::Alt:
      return vk::kLeftAlt;
    case Key::Backspace:
      return vk::kBackspace;
    case Key::Ctrl:
      return vk::kLeftControl;
    case Key::Shift:
      return vk::kLeftShift;
    case Key::Windows:
      return vk::kLeftWin;
    case Key::Enter:
      return vk::kEnter;
    case Key::Tab:
      return vk::kTab;
    case Key::Space:
      return vk::kSpace;
    case Key::Escape:
      return vk::kEscape;
    case Key::Insert:
      return vk::kInsert;
    case Key::Delete:
      return vk::kDelete;
    case Key::Home:
      return vk::kHome;
    case Key::End:
      return vk::kEnd;
    case Key::PageUp:
      return vk::kPageUp;
    case Key::PageDown:
      return vk::kPageDown;
    case Key::Up:
      return vk::kUp;
    case Key::Down:
      return vk::kDown;
    case Key::Left:
      return vk::kLeft;
    case Key::Right:
      return vk::kRight;
    case Key::PrintScreen:
      return vk::kPrintScreen;
    case Key::Pause:
      return vk::kPause;
    case Key::NumLock:
      return vk::kNumLock;
    default:
      break;  // the ranges above
  }
  return 0;
}

bool is_extended_key(platform::VirtualKey key) {
  switch (key) {
    case vk::kInsert:
    case vk::kDelete:
    case vk::kLeftWin:
    case vk::kRightWin:
    case vk::kNumLock:
    case vk::kRightControl:
    case vk::kRightAlt:
      return true;
    default:
      return key >= vk::kPageUp && key <= vk::kDown;
  }
}

}  // namespace tavrelo::clipboard
