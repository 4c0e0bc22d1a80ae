#include "platform/x11/key_positions.h"

#include <array>

namespace tavrelo::platform::x11 {

namespace {

struct PositionEntry {
  std::uint16_t evdev;
  KeyPosition key;
};

constexpr KeyPosition plain(VirtualKey vk, std::uint16_t scan) {
  return {vk, scan, false};
}
constexpr KeyPosition extended(VirtualKey vk, std::uint16_t scan) {
  return {vk, scan, true};
}

// Evdev codes whose set-1 scan code is the evdev code itself, and their US virtual keys.
constexpr std::array<PositionEntry, 85> kPositions{{
    {1, plain(vk::kEscape, 0x01)},
    {2, plain(vk::digit(1), 0x02)},
    {3, plain(vk::digit(2), 0x03)},
    {4, plain(vk::digit(3), 0x04)},
    {5, plain(vk::digit(4), 0x05)},
    {6, plain(vk::digit(5), 0x06)},
    {7, plain(vk::digit(6), 0x07)},
    {8, plain(vk::digit(7), 0x08)},
    {9, plain(vk::digit(8), 0x09)},
    {10, plain(vk::digit(9), 0x0A)},
    {11, plain(vk::digit(0), 0x0B)},
    {12, plain(vk::kOemMinus, 0x0C)},
    {13, plain(vk::kOemPlus, 0x0D)},
    {14, plain(vk::kBackspace, 0x0E)},
    {15, plain(vk::kTab, 0x0F)},
    {16, plain(vk::letter('Q'), 0x10)},
    {17, plain(vk::letter('W'), 0x11)},
    {18, plain(vk::letter('E'), 0x12)},
    {19, plain(vk::letter('R'), 0x13)},
    {20, plain(vk::letter('T'), 0x14)},
    {21, plain(vk::letter('Y'), 0x15)},
    {22, plain(vk::letter('U'), 0x16)},
    {23, plain(vk::letter('I'), 0x17)},
    {24, plain(vk::letter('O'), 0x18)},
    {25, plain(vk::letter('P'), 0x19)},
    {26, plain(vk::kOemOpenBracket, 0x1A)},
    {27, plain(vk::kOemCloseBracket, 0x1B)},
    {28, plain(vk::kEnter, 0x1C)},
    {29, plain(vk::kLeftControl, 0x1D)},
    {30, plain(vk::letter('A'), 0x1E)},
    {31, plain(vk::letter('S'), 0x1F)},
    {32, plain(vk::letter('D'), 0x20)},
    {33, plain(vk::letter('F'), 0x21)},
    {34, plain(vk::letter('G'), 0x22)},
    {35, plain(vk::letter('H'), 0x23)},
    {36, plain(vk::letter('J'), 0x24)},
    {37, plain(vk::letter('K'), 0x25)},
    {38, plain(vk::letter('L'), 0x26)},
    {39, plain(vk::kOemSemicolon, 0x27)},
    {40, plain(vk::kOemQuote, 0x28)},
    {41, plain(vk::kOemBacktick, 0x29)},
    {42, plain(vk::kLeftShift, 0x2A)},
    {43, plain(vk::kOemBackslash, 0x2B)},
    {44, plain(vk::letter('Z'), 0x2C)},
    {45, plain(vk::letter('X'), 0x2D)},
    {46, plain(vk::letter('C'), 0x2E)},
    {47, plain(vk::letter('V'), 0x2F)},
    {48, plain(vk::letter('B'), 0x30)},
    {49, plain(vk::letter('N'), 0x31)},
    {50, plain(vk::letter('M'), 0x32)},
    {51, plain(vk::kOemComma, 0x33)},
    {52, plain(vk::kOemPeriod, 0x34)},
    {53, plain(vk::kOemSlash, 0x35)},
    {54, plain(vk::kRightShift, 0x36)},
    {55, plain(vk::kMultiply, 0x37)},
    {56, plain(vk::kLeftAlt, 0x38)},
    {57, plain(vk::kSpace, 0x39)},
    {58, plain(vk::kCapsLock, 0x3A)},
    {59, plain(vk::function_key(1), 0x3B)},
    {60, plain(vk::function_key(2), 0x3C)},
    {61, plain(vk::function_key(3), 0x3D)},
    {62, plain(vk::function_key(4), 0x3E)},
    {63, plain(vk::function_key(5), 0x3F)},
    {64, plain(vk::function_key(6), 0x40)},
    {65, plain(vk::function_key(7), 0x41)},
    {66, plain(vk::function_key(8), 0x42)},
    {67, plain(vk::function_key(9), 0x43)},
    {68, plain(vk::function_key(10), 0x44)},
    {69, extended(vk::kNumLock, 0x45)},
    {70, plain(vk::kScrollLock, 0x46)},
    {71, plain(vk::kNumpad0 + 7, 0x47)},
    {72, plain(vk::kNumpad0 + 8, 0x48)},
    {73, plain(vk::kNumpad0 + 9, 0x49)},
    {74, plain(vk::kSubtract, 0x4A)},
    {75, plain(vk::kNumpad0 + 4, 0x4B)},
    {76, plain(vk::kNumpad0 + 5, 0x4C)},
    {77, plain(vk::kNumpad0 + 6, 0x4D)},
    {78, plain(vk::kAdd, 0x4E)},
    {79, plain(vk::kNumpad0 + 1, 0x4F)},
    {80, plain(vk::kNumpad0 + 2, 0x50)},
    {81, plain(vk::kNumpad0 + 3, 0x51)},
    {82, plain(vk::kNumpad0, 0x52)},
    {83, plain(vk::kDecimal, 0x53)},
    {87, plain(vk::function_key(11), 0x57)},
    {88, plain(vk::function_key(12), 0x58)},
}};

// Evdev codes of the keys a PC sends with the E0 prefix (and Pause).
constexpr std::array<PositionEntry, 18> kExtendedPositions{{
    {96, extended(vk::kEnter, 0x1C)},
    {97, extended(vk::kRightControl, 0x1D)},
    {98, extended(vk::kDivide, 0x35)},
    {99, extended(vk::kPrintScreen, 0x37)},
    {100, extended(vk::kRightAlt, 0x38)},
    {102, extended(vk::kHome, 0x47)},
    {103, extended(vk::kUp, 0x48)},
    {104, extended(vk::kPageUp, 0x49)},
    {105, extended(vk::kLeft, 0x4B)},
    {106, extended(vk::kRight, 0x4D)},
    {107, extended(vk::kEnd, 0x4F)},
    {108, extended(vk::kDown, 0x50)},
    {109, extended(vk::kPageDown, 0x51)},
    {110, extended(vk::kInsert, 0x52)},
    {111, extended(vk::kDelete, 0x53)},
    {119, plain(vk::kPause, 0x45)},
    {125, extended(vk::kLeftWin, 0x5B)},
    {126, extended(vk::kRightWin, 0x5C)},
}};

constexpr PositionEntry kApps{127, extended(vk::kApps, 0x5D)};

template <typename Match>
const PositionEntry* find_entry(Match match) {
  for (const auto& entry : kPositions)
    if (match(entry)) return &entry;
  for (const auto& entry : kExtendedPositions)
    if (match(entry)) return &entry;
  return match(kApps) ? &kApps : nullptr;
}

// The side-neutral modifier codes the program sends type the left key.
VirtualKey sided(VirtualKey key) {
  switch (key) {
    case vk::kShift:
      return vk::kLeftShift;
    case vk::kControl:
      return vk::kLeftControl;
    case vk::kAlt:
      return vk::kLeftAlt;
    default:
      return key;
  }
}

}  // namespace

std::optional<KeyPosition> position_of_keycode(std::uint8_t keycode) {
  if (keycode < kKeycodeOffset) return std::nullopt;
  const std::uint16_t evdev = keycode - kKeycodeOffset;
  const auto* entry = find_entry([&](const PositionEntry& e) { return e.evdev == evdev; });
  if (!entry) return std::nullopt;
  return entry->key;
}

std::optional<std::uint8_t> keycode_of_position(VirtualKey key) {
  const VirtualKey wanted = sided(key);
  const auto* entry = find_entry([&](const PositionEntry& e) { return e.key.vk == wanted; });
  if (!entry) return std::nullopt;
  return static_cast<std::uint8_t>(entry->evdev + kKeycodeOffset);
}

std::optional<VirtualKey> letter_key_of_keysym(std::uint32_t keysym) {
  if (keysym >= 'a' && keysym <= 'z') return static_cast<VirtualKey>(keysym - 'a' + 'A');
  if (keysym >= 'A' && keysym <= 'Z') return static_cast<VirtualKey>(keysym);
  return std::nullopt;
}

}  // namespace tavrelo::platform::x11
