#pragma once

#include <cstdint>

#include "platform/types.h"

// Virtual-key codes, low-level input events and injected input records, with the numeric
// values of the system the program was designed for, so that key tables carry over unchanged.
namespace tavrelo::platform {

using VirtualKey = std::uint16_t;

namespace vk {
inline constexpr VirtualKey kBackspace = 8;
inline constexpr VirtualKey kTab = 9;
inline constexpr VirtualKey kEnter = 13;
inline constexpr VirtualKey kShift = 16;
inline constexpr VirtualKey kControl = 17;
inline constexpr VirtualKey kAlt = 18;
inline constexpr VirtualKey kPause = 19;
inline constexpr VirtualKey kCapsLock = 20;
inline constexpr VirtualKey kEscape = 27;
inline constexpr VirtualKey kSpace = 32;
inline constexpr VirtualKey kPageUp = 33;
inline constexpr VirtualKey kPageDown = 34;
inline constexpr VirtualKey kEnd = 35;
inline constexpr VirtualKey kHome = 36;
inline constexpr VirtualKey kLeft = 37;
inline constexpr VirtualKey kUp = 38;
inline constexpr VirtualKey kRight = 39;
inline constexpr VirtualKey kDown = 40;
inline constexpr VirtualKey kPrintScreen = 44;
inline constexpr VirtualKey kInsert = 45;
inline constexpr VirtualKey kDelete = 46;
inline constexpr VirtualKey k0 = 48;  // '0'..'9' are 48..57
inline constexpr VirtualKey kA = 65;  // 'A'..'Z' are 65..90
inline constexpr VirtualKey kLeftWin = 91;
inline constexpr VirtualKey kRightWin = 92;
inline constexpr VirtualKey kApps = 93;
inline constexpr VirtualKey kNumpad0 = 96;  // 96..105
inline constexpr VirtualKey kMultiply = 106;
inline constexpr VirtualKey kAdd = 107;
inline constexpr VirtualKey kSubtract = 109;
inline constexpr VirtualKey kDecimal = 110;
inline constexpr VirtualKey kDivide = 111;
inline constexpr VirtualKey kF1 = 112;  // F1..F12 are 112..123
inline constexpr VirtualKey kNumLock = 144;
inline constexpr VirtualKey kScrollLock = 145;
inline constexpr VirtualKey kLeftShift = 160;
inline constexpr VirtualKey kRightShift = 161;
inline constexpr VirtualKey kLeftControl = 162;
inline constexpr VirtualKey kRightControl = 163;
inline constexpr VirtualKey kLeftAlt = 164;
inline constexpr VirtualKey kRightAlt = 165;
inline constexpr VirtualKey kOemSemicolon = 186;     // ; :
inline constexpr VirtualKey kOemPlus = 187;          // = +
inline constexpr VirtualKey kOemComma = 188;         // , <
inline constexpr VirtualKey kOemMinus = 189;         // - _
inline constexpr VirtualKey kOemPeriod = 190;        // . >
inline constexpr VirtualKey kOemSlash = 191;         // / ?
inline constexpr VirtualKey kOemBacktick = 192;      // ` ~
inline constexpr VirtualKey kOemOpenBracket = 219;   // [ {
inline constexpr VirtualKey kOemBackslash = 220;     // \ |
inline constexpr VirtualKey kOemCloseBracket = 221;  // ] }
inline constexpr VirtualKey kOemQuote = 222;         // ' "
// A key event that carries one UTF-16 unit in its scan code (injected Unicode input).
inline constexpr VirtualKey kPacket = 231;

constexpr VirtualKey letter(char upper) {
  return static_cast<VirtualKey>(upper);
}
constexpr VirtualKey digit(int d) {
  return static_cast<VirtualKey>(k0 + d);
}
constexpr VirtualKey function_key(int n) {
  return static_cast<VirtualKey>(kF1 + n - 1);
}
}  // namespace vk

// Window messages of key and mouse events.
namespace msg {
inline constexpr std::uint32_t kKeyDown = 0x0100;
inline constexpr std::uint32_t kKeyUp = 0x0101;
inline constexpr std::uint32_t kSysKeyDown = 0x0104;
inline constexpr std::uint32_t kSysKeyUp = 0x0105;
inline constexpr std::uint32_t kMouseMove = 0x0200;
inline constexpr std::uint32_t kLeftButtonDown = 0x0201;
inline constexpr std::uint32_t kLeftButtonUp = 0x0202;
inline constexpr std::uint32_t kRightButtonDown = 0x0204;
inline constexpr std::uint32_t kRightButtonUp = 0x0205;
inline constexpr std::uint32_t kMiddleButtonDown = 0x0207;
inline constexpr std::uint32_t kMiddleButtonUp = 0x0208;
inline constexpr std::uint32_t kMouseWheel = 0x020A;
}  // namespace msg

// Flags of a low-level keyboard event.
namespace key_flag {
inline constexpr std::uint32_t kExtended = 0x01;
inline constexpr std::uint32_t kInjected = 0x10;
inline constexpr std::uint32_t kAltDown = 0x20;
inline constexpr std::uint32_t kUp = 0x80;
// Reported after the application had the key (a desktop whose hooks only observe): no verdict
// can hold it back.
inline constexpr std::uint32_t kDelivered = 0x100;
}  // namespace key_flag

// What a low-level keyboard hook sees for one key press or release.
struct KeyEvent {
  std::uint32_t message = msg::kKeyDown;
  VirtualKey vk = 0;
  std::uint16_t scan = 0;
  std::uint32_t flags = 0;
  std::uint32_t time_ms = 0;
  std::uint64_t extra_info = 0;  // the value an injection call attached to the record

  bool is_down() const { return message == msg::kKeyDown || message == msg::kSysKeyDown; }
  bool injected() const { return (flags & key_flag::kInjected) != 0; }
  bool extended() const { return (flags & key_flag::kExtended) != 0; }
  bool delivered() const { return (flags & key_flag::kDelivered) != 0; }
};

// What a low-level mouse hook sees.
struct MouseEvent {
  std::uint32_t message = msg::kLeftButtonDown;
  Point position;
  std::int32_t wheel_delta = 0;
  bool injected = false;
  std::uint32_t time_ms = 0;
};

// Flags of an injected keyboard record.
namespace input_flag {
inline constexpr std::uint32_t kExtendedKey = 0x1;
inline constexpr std::uint32_t kKeyUp = 0x2;
inline constexpr std::uint32_t kUnicode = 0x4;
}  // namespace input_flag

// The `extra_info` of the keys the program sends itself (an insertion, a paste chord), which are
// never the user's typing.
inline constexpr std::uint64_t kOwnInputMark = 0x54415652'4F574E4Bull;

// One keyboard record of an injection call: a virtual key, or with `kUnicode` one UTF-16 unit
// carried in `scan`.
struct InputRecord {
  VirtualKey vk = 0;
  std::uint16_t scan = 0;
  std::uint32_t flags = 0;
  // Passed unchanged to the low-level hooks, so the program can tell its own records apart.
  std::uint64_t extra_info = 0;

  bool key_up() const { return (flags & input_flag::kKeyUp) != 0; }
  bool unicode() const { return (flags & input_flag::kUnicode) != 0; }
  bool extended() const { return (flags & input_flag::kExtendedKey) != 0; }
  bool operator==(const InputRecord&) const = default;

  static InputRecord key(VirtualKey code, bool up, bool extended = false) {
    return {code, 0, (up ? input_flag::kKeyUp : 0u) | (extended ? input_flag::kExtendedKey : 0u)};
  }
  static InputRecord unicode_unit(char16_t unit, bool up) {
    return {0, static_cast<std::uint16_t>(unit), input_flag::kUnicode | (up ? input_flag::kKeyUp : 0u)};
  }
};

}  // namespace tavrelo::platform
