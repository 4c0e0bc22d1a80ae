#include "keyboard/key_processor.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "keyboard/hook_messages.h"
#include "keyboard/key_tables.h"
#include "platform/unicode.h"
#include "utils/utf8.h"

namespace tavrelo::keyboard {

namespace {

using platform::HookVerdict;
using platform::InputRecord;
using platform::KeyEvent;
using platform::VirtualKey;
using platform::WindowHandle;

constexpr std::size_t kKeptTextMinBytes = 16;

bool is_text_char(char32_t ch) {
  return ch >= 0x20 && !(ch >= 0x7F && ch <= 0x9F);
}

bool is_extended_key(VirtualKey key) {
  return (key >= 33 && key <= 40) || key == 45 || key == 46 || key == 91 || key == 92 || key == 144 ||
         key == 163 || key == 165;
}

std::vector<InputRecord> tap(VirtualKey key, std::uint16_t scan = 0) {
  const bool extended = is_extended_key(key);
  InputRecord down = InputRecord::key(key, false, extended);
  InputRecord up = InputRecord::key(key, true, extended);
  down.scan = up.scan = scan;
  return {down, up};
}

bool equals_ignoring_ascii_case(std::u16string_view a, std::u16string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

std::string lower_ascii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string last_path_component(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Decodes UTF-16 units; unpaired surrogates become U+FFFD.
std::u32string decode_units(std::u16string_view units) {
  std::u32string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (platform::is_high_surrogate(unit) && i + 1 < units.size() &&
        platform::is_low_surrogate(units[i + 1])) {
      out.push_back(platform::combine_surrogates(unit, units[i + 1]));
      ++i;
    } else if (platform::is_high_surrogate(unit) || platform::is_low_surrogate(unit)) {
      out.push_back(U'\uFFFD');
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> typed_text_worth_keeping(std::string_view discarded) {
  // Unicode white space at both ends; the ASCII kinds and the common wide ones are what a
  // keyboard types.
  std::u32string chars = platform::utf8_to_utf32(discarded);
  auto is_space = [](char32_t c) {
    return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
  };
  const auto first = std::find_if_not(chars.begin(), chars.end(), is_space);
  const auto last = std::find_if_not(chars.rbegin(), chars.rend(), is_space).base();
  if (first >= last) return std::nullopt;
  std::string trimmed = platform::utf32_to_utf8(std::u32string(first, last));
  if (trimmed.size() < kKeptTextMinBytes || trimmed.find(' ') == std::string::npos) return std::nullopt;
  return trimmed;
}

KeyProcessor::KeyProcessor(std::shared_ptr<KeyboardState> state, KeyPlatform platform,
                           TriggerHandOff hand_off, KeyObservers observers,
                           const std::atomic<bool>& allow_secure_input, OwnWindowFocus& own_windows)
    : state_(std::move(state)),
      platform_(platform),
      hand_off_(std::move(hand_off)),
      observers_(std::move(observers)),
      allow_secure_input_(allow_secure_input),
      own_windows_(own_windows),
      own_pid_(platform.windows.current_process_id()) {}

void KeyProcessor::reset_typed_buffer() {
  keep_discarded(state_->typed_buffer->take());
}

void KeyProcessor::keep_discarded(std::string_view discarded) {
  if (discarded.empty()) return;
  if (auto kept = typed_text_worth_keeping(discarded); kept && observers_.store_typed_text)
    observers_.store_typed_text(std::move(*kept));
}

void KeyProcessor::note_keystroke(bool is_deletion, std::optional<char32_t> ch, bool backspace, bool del,
                                  WindowHandle window) {
  if (observers_.record_keystroke) observers_.record_keystroke(is_deletion);
  if (observers_.track_post_hoc_keystroke) observers_.track_post_hoc_keystroke(ch, backspace, del, window);
}

void KeyProcessor::defer_wake() {
  if (wake_pending_.exchange(true)) return;  // the message already queued wakes for this one too
  const auto thread = state_->hook_thread_id->get();
  if (!thread || !platform_.messaging.post_thread_message(*thread, {kWakeTriggerWorker, 0, 0}))
    run_deferred_wake();
}

void KeyProcessor::run_deferred_wake() {
  // Cleared first: a snapshot posted from here on asks for a wake of its own.
  wake_pending_.store(false);
  if (hand_off_.wake) hand_off_.wake();
}

HookVerdict KeyProcessor::on_key(const KeyEvent& event) {
  TypedBuffer& buffer = *state_->typed_buffer;
  const auto key_gate = buffer.begin_key();
  note_user_modifier(event);
  if (!event.is_down()) return buffer.take_held_key_up(event.vk) ? HookVerdict::swallow : HookVerdict::pass;
  // Escape cancels a running AI expansion, which runs with the listener disarmed.
  if (event.vk == vk::kEscape) ai_injection_cancel().store(true);
  if (event.injected() && event.extra_info == kReplayMark && buffer.consume_replayed()) {
    if (buffer.needs_replay_round() && observers_.schedule_replay) observers_.schedule_replay();
    return HookVerdict::pass;
  }
  switch (hold_key(event)) {
    case HoldOutcome::held:
      return HookVerdict::swallow;
    case HoldOutcome::passed:
      return HookVerdict::pass;
    case HoldOutcome::not_holding:
      break;
  }

  if (!state_->expander_enabled->load()) return HookVerdict::pass;
  if (!state_->listener_active->load()) return HookVerdict::pass;
  // The program's own keys (text typed into a terminal, a paste chord) are not the user's typing:
  // they end the typed text, as a caret move does.
  if (event.injected() && event.extra_info == platform::kOwnInputMark) {
    reset_typed_buffer();
    return HookVerdict::pass;
  }
  const Front front = read_front();
  if (own_window_in_front(front)) return HookVerdict::pass;

  const WindowHandle foreground = front.window;
  if (foreground != last_foreground_window_) {
    last_foreground_window_ = foreground;
    reset_typed_buffer();
  }
  const auto exe_name = foreground_exe_name(front);
  if (!allow_secure_input_.load() && secure_field_in_front(front, exe_name)) {
    reset_typed_buffer();
    return HookVerdict::pass;
  }

  const VirtualKey key = event.vk;
  if (is_key_in_table(kModifierKeys, key)) return HookVerdict::pass;
  if (chord_key_held()) {
    reset_typed_buffer();
    return HookVerdict::pass;
  }
  if (is_key_in_table(kNavigationKeys, key)) {
    const bool del = key == vk::kDelete;
    note_keystroke(del, std::nullopt, false, del, foreground);
    reset_typed_buffer();
    return HookVerdict::pass;
  }
  if (key == vk::kBackspace) {
    note_keystroke(true, std::nullopt, true, false, foreground);
    buffer.remove_last_char();
    return HookVerdict::pass;
  }
  if (key == vk::kTab || key == vk::kEnter || key == vk::kEscape) {
    note_keystroke(false, std::nullopt, false, false, foreground);
    reset_typed_buffer();
    return HookVerdict::pass;
  }

  if (observers_.record_keystroke) observers_.record_keystroke(false);
  const auto chars = translate(event, front, desktop_modifier_state());
  if (!chars) return HookVerdict::pass;
  std::string text;
  for (char32_t ch : *chars) {
    if (observers_.track_post_hoc_keystroke)
      observers_.track_post_hoc_keystroke(ch, false, false, foreground);
    utf8::append(text, ch);
  }
  buffer.append(text, snapshot_);
  // No log line here: a file write per key would be disk work on the hook thread. The trigger
  // worker logs each snapshot's length instead.
  if (hand_off_.post && hand_off_.post(snapshot_)) defer_wake();
  return HookVerdict::pass;
}

KeyProcessor::HoldOutcome KeyProcessor::hold_key(const KeyEvent& event) {
  TypedBuffer& buffer = *state_->typed_buffer;
  if (!buffer.holding()) return HoldOutcome::not_holding;
  // The expansion's own input, Escape (the cancel key) and lone modifiers pass.
  const VirtualKey key = event.vk;
  if (event.injected() || key == vk::kEscape || is_key_in_table(kModifierKeys, key))
    return HoldOutcome::passed;
  // Keys typed into this program's own windows (the input form an expansion waits on) are theirs.
  const Front front = read_front();
  if (own_window_in_front(front)) return HoldOutcome::passed;

  const WindowHandle foreground = front.window;
  HeldKey held;
  held.vk = key;
  // As for a key not held: the first key in another window starts the typed text anew, so a
  // keyword begun there while an expansion ends elsewhere is still whole once replayed.
  held.effect.starts_anew = std::exchange(last_foreground_window_, foreground) != foreground;
  // The user's own modifiers decide: an injection may hold Ctrl for its paste right now.
  if (user_chord_key_held()) {
    std::vector<VirtualKey> modifiers;
    for (VirtualKey chord : kChordKeys)
      if (user_down_[chord]) modifiers.push_back(chord);
    for (VirtualKey m : modifiers) held.replay.push_back(InputRecord::key(m, false, is_extended_key(m)));
    for (const InputRecord& r : tap(key, event.scan)) held.replay.push_back(r);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
      held.replay.push_back(InputRecord::key(*m, true, is_extended_key(*m)));
    held.effect.kind = KeyEffect::Kind::reset;
  } else if (is_key_in_table(kNavigationKeys, key) || key == vk::kTab || key == vk::kEnter) {
    const bool del = key == vk::kDelete;
    note_keystroke(del, std::nullopt, false, del, foreground);
    held.replay = tap(key, event.scan);
    held.effect.kind = KeyEffect::Kind::reset;
  } else if (key == vk::kBackspace) {
    note_keystroke(true, std::nullopt, true, false, foreground);
    held.replay = tap(key, event.scan);
    held.effect.kind = KeyEffect::Kind::backspace;
  } else {
    if (observers_.record_keystroke) observers_.record_keystroke(false);
    const auto chars = translate(event, front, user_modifier_state());
    if (chars) {
      for (char32_t ch : *chars) {
        if (observers_.track_post_hoc_keystroke)
          observers_.track_post_hoc_keystroke(ch, false, false, foreground);
        utf8::append(held.effect.text, ch);
      }
      held.replay = unicode_records(held.effect.text);
    } else {
      held.replay = tap(key, event.scan);  // a dead key: the application composes it again
    }
  }
  if (held.replay.empty()) return HoldOutcome::passed;
  if (event.delivered()) {
    // Characters the application already has can be erased and typed again after the expansion;
    // an edit there (a caret move, a deletion, Enter, a chord) cannot be taken back, and the
    // expansion, not yet erasing, leaves the keyword as typed.
    if (held.effect.kind != KeyEffect::Kind::append || held.effect.text.empty()) {
      buffer.note_delivered_edit();
      return HoldOutcome::passed;
    }
    held.delivered = true;
  }
  return buffer.hold(std::move(held)) ? HoldOutcome::held : HoldOutcome::passed;
}

HookVerdict KeyProcessor::on_mouse(const platform::MouseEvent& event) {
  const auto m = event.message;
  const bool counted = m == platform::msg::kLeftButtonDown || m == platform::msg::kRightButtonDown ||
                       m == platform::msg::kMiddleButtonDown || m == platform::msg::kMouseWheel;
  if (counted && state_->expander_enabled->load()) {
    if (observers_.record_pointer_event) observers_.record_pointer_event();
    state_->typed_buffer->take();
  }
  return HookVerdict::pass;
}

KeyProcessor::Front KeyProcessor::read_front() {
  Front front;
  front.window = platform_.windows.foreground_window();
  if (front.window) front.owner = platform_.windows.window_owner(front.window);
  return front;
}

bool KeyProcessor::own_window_in_front(const Front& front) {
  const WindowHandle foreground = front.window;
  const platform::ProcessId pid = front.owner.process;
  // A window of this process in front needs no focus report from the window handler.
  if (foreground && pid == own_pid_) return true;
  if (own_windows_.empty() || !foreground) return false;
  if (pid == 0) return true;
  own_windows_.clear_if_not_empty();  // a stale report: another application is in front
  return false;
}

std::optional<std::string> KeyProcessor::foreground_exe_name(const Front& front) {
  const WindowHandle window = front.window;
  if (!window) return std::nullopt;
  {
    std::lock_guard lock(exe_cache_mutex_);
    if (cached_window_ == window) return cached_exe_name_;
  }
  const platform::ProcessId pid = front.owner.process;
  if (pid == 0) return std::nullopt;
  const auto path = platform_.windows.process_image_path(pid);
  if (!path || path->empty()) return std::nullopt;
  std::string name = lower_ascii(last_path_component(platform::utf16_to_utf8(*path)));
  std::lock_guard lock(exe_cache_mutex_);
  cached_window_ = window;
  cached_exe_name_ = name;
  return name;
}

bool KeyProcessor::secure_field_in_front(const Front& front, const std::optional<std::string>& exe_name) {
  switch (platform_.automation.focused_password_verdict()) {
    case platform::PasswordVerdict::password:
      return true;
    case platform::PasswordVerdict::not_password:
      return false;
    case platform::PasswordVerdict::undetermined:
      break;
  }
  if (front.window) {
    if (const auto focus = platform_.windows.focus_window(front.owner.thread)) {
      return equals_ignoring_ascii_case(focus->class_name, u"Edit") &&
             (focus->style & platform::window_style::kEditPassword) != 0;
    }
  }
  return exe_name && is_browser_executable(*exe_name);
}

bool KeyProcessor::chord_key_held() {
  return std::any_of(kChordKeys.begin(), kChordKeys.end(),
                     [this](VirtualKey key) { return platform_.layout.key_state(key) < 0; });
}

void KeyProcessor::note_user_modifier(const KeyEvent& event) {
  if (event.injected() || !is_key_in_table(kModifierKeys, event.vk) || event.vk == vk::kCapsLock) return;
  user_down_[event.vk] = event.is_down();
  // The side-neutral code is down while either side is.
  user_down_[vk::kShift] = user_down_[vk::kLeftShift] || user_down_[vk::kRightShift] ||
                           (event.vk == vk::kShift && event.is_down());
  user_down_[vk::kControl] = user_down_[vk::kLeftControl] || user_down_[vk::kRightControl] ||
                             (event.vk == vk::kControl && event.is_down());
  user_down_[vk::kAlt] =
      user_down_[vk::kLeftAlt] || user_down_[vk::kRightAlt] || (event.vk == vk::kAlt && event.is_down());
}

bool KeyProcessor::user_chord_key_held() const {
  return std::any_of(kChordKeys.begin(), kChordKeys.end(),
                     [this](VirtualKey key) { return user_down_[key]; });
}

platform::KeyStateTable KeyProcessor::desktop_modifier_state() {
  platform::KeyStateTable key_state{};
  for (VirtualKey key : kModifierKeys)
    key_state[key] = static_cast<std::uint8_t>(platform_.layout.key_state(key) & 0xFF);
  return key_state;
}

platform::KeyStateTable KeyProcessor::user_modifier_state() {
  platform::KeyStateTable key_state{};
  for (VirtualKey key : kModifierKeys) key_state[key] = user_down_[key] ? 0x80 : 0;
  key_state[vk::kCapsLock] = static_cast<std::uint8_t>(platform_.layout.key_state(vk::kCapsLock) & 0x01);
  return key_state;
}

std::optional<std::u32string> KeyProcessor::translate(const KeyEvent& event, const Front& front,
                                                      const platform::KeyStateTable& key_state) {
  const platform::ThreadId thread = front.window ? front.owner.thread : 0;
  const platform::LayoutId layout = platform_.layout.layout_of_thread(thread);
  const auto translation = platform_.layout.to_unicode(event.vk, event.scan, key_state, layout);
  if (translation.count <= 0) return std::nullopt;
  const auto units =
      std::u16string_view(translation.text).substr(0, static_cast<std::size_t>(translation.count));
  std::u32string chars;
  for (char32_t ch : decode_units(units))
    if (is_text_char(ch)) chars.push_back(ch);
  if (chars.empty()) return std::nullopt;
  return chars;
}

}  // namespace tavrelo::keyboard
