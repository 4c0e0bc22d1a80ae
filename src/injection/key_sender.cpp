#include "injection/key_sender.h"

#include <algorithm>
#include <array>
#include <thread>

#include "injection/key.h"
#include "platform/unicode.h"

namespace tavrelo::clipboard {

namespace {

namespace vk = platform::vk;
using platform::InputRecord;
using platform::VirtualKey;
using std::chrono::milliseconds;

constexpr milliseconds kTapHold{1};
constexpr milliseconds kStepDelay{2};
constexpr milliseconds kAfterRelease{5};
constexpr std::size_t kTapsPerCall = 128;

// The side modifiers, then the generic ones and both Win keys once more.
constexpr std::array<VirtualKey, 5> kGenericModifiers = {vk::kShift, vk::kControl, vk::kAlt, vk::kLeftWin,
                                                         vk::kRightWin};

InputRecord key_record(VirtualKey key, bool up) {
  return InputRecord::key(key, up, is_extended_key(key));
}

// The keys that type `utf8`: Enter for a line break (a carriage return types nothing), each
// UTF-16 unit of the other characters pressed and released.
std::vector<InputRecord> typing_records(std::string_view utf8) {
  std::vector<InputRecord> records;
  for (char32_t ch : platform::utf8_to_utf32(utf8)) {
    if (ch == U'\r') continue;
    if (ch == U'\n') {
      records.push_back(key_record(vk::kEnter, false));
      records.push_back(key_record(vk::kEnter, true));
      continue;
    }
    for (char16_t unit : platform::utf32_to_utf16(std::u32string_view(&ch, 1))) {
      records.push_back(InputRecord::unicode_unit(unit, false));
      records.push_back(InputRecord::unicode_unit(unit, true));
    }
  }
  return records;
}

}  // namespace

KeySender::KeySender(platform::InputInjection& injection, platform::KeyboardLayout& keyboard,
                     std::shared_ptr<Clock> clock)
    : injection_(injection), keyboard_(keyboard), clock_(std::move(clock)) {}

void KeySender::send(std::span<const InputRecord> records) {
  std::vector<InputRecord> marked(records.begin(), records.end());
  for (InputRecord& record : marked)
    if (record.extra_info == 0) record.extra_info = platform::kOwnInputMark;
  // The count the system reports is of no use: the program never waits for the target.
  (void)injection_.send_input(marked);
}

void KeySender::send_spaced(std::span<const InputRecord> records, milliseconds spacing) {
  if (injection_.confirms_delivery()) return send(records);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) wait(spacing);
    send(records.subspan(i, 1));
  }
}

void KeySender::send_key_down(VirtualKey key) {
  const InputRecord record = key_record(key, false);
  send({&record, 1});
}

void KeySender::send_key_up(VirtualKey key) {
  const InputRecord record = key_record(key, true);
  send({&record, 1});
}

void KeySender::send_unicode_char(char16_t unit) {
  const std::array records = {InputRecord::unicode_unit(unit, false), InputRecord::unicode_unit(unit, true)};
  send(records);
}

void KeySender::press_keys_down(std::span<const VirtualKey> keys) {
  for (VirtualKey key : keys) send_key_down(key);
}

std::vector<VirtualKey> KeySender::release_held_modifiers() {
  std::vector<VirtualKey> released;
  for (VirtualKey key : kSideModifiers) {
    if (keyboard_.async_key_state(key) < 0 || keyboard_.key_state(key) < 0) {
      send_key_up(key);
      released.push_back(key);
    }
  }
  if (!released.empty()) pace(kAfterRelease);
  return released;
}

void KeySender::release_all_modifier_keys() {
  std::vector<InputRecord> records;
  records.reserve(kSideModifiers.size() + kGenericModifiers.size());
  for (VirtualKey key : kSideModifiers) records.push_back(key_record(key, true));
  for (VirtualKey key : kGenericModifiers) records.push_back(key_record(key, true));
  send(records);
}

void KeySender::erase_chars_by_selection(std::size_t count) {
  if (count == 0) return;
  const std::vector<VirtualKey> released = release_held_modifiers();
  std::vector<InputRecord> records;
  records.reserve(2 * count + 4);
  records.push_back(key_record(vk::kShift, false));
  for (std::size_t i = 0; i < count; ++i) {
    records.push_back(key_record(vk::kLeft, false));
    records.push_back(key_record(vk::kLeft, true));
  }
  records.push_back(key_record(vk::kShift, true));
  records.push_back(key_record(vk::kBackspace, false));
  records.push_back(key_record(vk::kBackspace, true));
  send(records);
  if (!released.empty()) {
    pace(kAfterRelease);
    press_keys_down(released);
  }
}

void KeySender::tap_key(VirtualKey key) {
  const std::array records = {key_record(key, false), key_record(key, true)};
  send_spaced(records, kTapHold);
}

void KeySender::type_text(std::string_view utf8) {
  // Where delivery is confirmed the keys arrive in order without spacing, and one call saves the
  // round trips that each call costs.
  if (injection_.confirms_delivery()) {
    if (const auto records = typing_records(utf8); !records.empty()) send(records);
    return;
  }
  for (char32_t ch : platform::utf8_to_utf32(utf8)) {
    if (ch == U'\r') continue;
    if (ch == U'\n') {
      tap_key(vk::kEnter);
    } else {
      for (char16_t unit : platform::utf32_to_utf16(std::u32string_view(&ch, 1))) send_unicode_char(unit);
    }
    pace(kStepDelay);
  }
}

void KeySender::tap_key_repeated(VirtualKey key, std::size_t count) {
  std::vector<InputRecord> records;
  while (count > 0) {
    const std::size_t batch = std::min(count, kTapsPerCall);
    records.clear();
    for (std::size_t i = 0; i < batch; ++i) {
      records.push_back(key_record(key, false));
      records.push_back(key_record(key, true));
    }
    send(records);
    count -= batch;
    // Long repetitions leave room for other work between calls.
    if (count > 0) std::this_thread::yield();
  }
}

void KeySender::tap_key_spaced(VirtualKey key, std::size_t count, milliseconds spacing) {
  if (injection_.confirms_delivery()) return tap_key_repeated(key, count);
  for (std::size_t i = 0; i < count; ++i) {
    tap_key(key);
    wait(spacing);
  }
}

void KeySender::press_two_key_chord(VirtualKey modifier, VirtualKey key) {
  const std::array records = {key_record(modifier, false), key_record(key, false), key_record(key, true),
                              key_record(modifier, true)};
  send_spaced(records, kStepDelay);
  release_all_modifier_keys();
}

void KeySender::send_copy_chord() {
  press_two_key_chord(vk::kControl, vk::letter('C'));
}

void KeySender::paste_chord() {
  (void)release_held_modifiers();
  press_two_key_chord(vk::kLeftControl, vk::letter('V'));
  release_all_modifier_keys();
}

void KeySender::wait(milliseconds duration) {
  if (duration > milliseconds::zero()) clock_->sleep_for(duration);
}

void KeySender::pace(milliseconds duration) {
  if (!injection_.confirms_delivery()) wait(duration);
}

}  // namespace tavrelo::clipboard
