#include "platform/x11/x11_injection.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <utility>

#include "platform/x11/key_positions.h"
#include "platform/x11/xlib.h"

namespace tavrelo::platform::x11 {

namespace {

bool is_high_surrogate(std::uint16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(std::uint16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr std::array<VirtualKey, 2> kShiftKeys{vk::kLeftShift, vk::kRightShift};
// Characters whose release has not come are forgotten past this many (a caller that never
// releases must not grow the list).
constexpr std::size_t kMostPressedChars = 64;

KeyEvent report_of(const InputRecord& record) {
  KeyEvent event;
  event.vk = record.unicode() ? vk::kPacket : record.vk;
  event.scan = record.scan;
  event.flags = record.extended() ? key_flag::kExtended : 0;
  event.extra_info = record.extra_info;
  return event;
}

}  // namespace

Result<std::unique_ptr<X11Injection>> X11Injection::open(const std::string& display_name,
                                                         X11Keyboard& keyboard, InjectedKeyLog& log,
                                                         std::shared_ptr<Clock> clock) {
  auto injection = std::make_unique<X11Injection>(Private{}, keyboard, log, std::move(clock));
  auto connection = XConnection::open(display_name);
  if (!connection) return connection.error();
  injection->connection_ = std::move(connection).value();
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(injection->connection_->get(), &event_base, &error_base, &major, &minor))
    return Error("The X server lacks the XTEST extension");
  injection->find_spare_keycodes();
  injection->restorer_ = std::thread([raw = injection.get()] { raw->run_restorer(); });
  return injection;
}

X11Injection::~X11Injection() {
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
  }
  remaps_changed_.notify_all();
  if (restorer_.joinable()) restorer_.join();
  std::lock_guard guard(mutex_);
  if (connection_) restore_idle_remaps(true);
}

void X11Injection::run_restorer() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (remaps_.empty()) {
      remaps_changed_.wait(lock, [&] { return stopping_ || !remaps_.empty(); });
      continue;
    }
    const auto oldest = least_recently_used(remaps_)->last_used;
    clock_->wait_until(lock, remaps_changed_, oldest + kRemapHold, [&] { return stopping_; });
    if (!stopping_) restore_idle_remaps(false);
  }
}

std::vector<X11Injection::Remap>::iterator X11Injection::least_recently_used(std::vector<Remap>& remaps) {
  return std::min_element(remaps.begin(), remaps.end(),
                          [](const Remap& a, const Remap& b) { return a.last_used < b.last_used; });
}

void X11Injection::find_spare_keycodes() {
  Display* display = connection_->get();
  int min_keycode = 0, max_keycode = 0, per_keycode = 0;
  XDisplayKeycodes(display, &min_keycode, &max_keycode);
  KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(min_keycode),
                                     max_keycode - min_keycode + 1, &per_keycode);
  if (!syms) return;
  for (int code = min_keycode; code <= max_keycode; ++code) {
    const KeySym* row = syms + (code - min_keycode) * per_keycode;
    if (std::all_of(row, row + per_keycode, [](KeySym sym) { return sym == NoSymbol; }))
      spares_.push_back(static_cast<std::uint8_t>(code));
  }
  XFree(syms);
  // The highest codes first: no keyboard has keys there.
  std::reverse(spares_.begin(), spares_.end());
  // The first one stays without symbols for good, to mark where a hold of the user's keys begins
  // and ends.
  if (spares_.size() > 1) {
    mark_ = spares_.front();
    spares_.erase(spares_.begin());
  }
}

bool X11Injection::is_spare(std::uint8_t keycode) const {
  return std::find(spares_.begin(), spares_.end(), keycode) != spares_.end();
}

void X11Injection::map_keycode(std::uint8_t keycode, char32_t ch) {
  std::array<KeySym, 2> syms{NoSymbol, NoSymbol};
  if (ch >= kKeyCopyBase) {
    // A copy of another key: its symbols without and with Shift.
    const auto source = static_cast<KeyCode>(ch - kKeyCopyBase);
    Display* display = connection_->get();
    syms = {XkbKeycodeToKeysym(display, source, 0, 0), XkbKeycodeToKeysym(display, source, 0, 1)};
    if (syms[1] == NoSymbol) syms[1] = syms[0];
  } else if (ch != 0) {
    syms.fill(xkb_utf32_to_keysym(ch));
  }
  XChangeKeyboardMapping(connection_->get(), keycode, static_cast<int>(syms.size()), syms.data(), 1);
}

std::optional<std::uint8_t> X11Injection::free_spare() const {
  for (std::uint8_t spare : spares_) {
    if (std::none_of(remaps_.begin(), remaps_.end(),
                     [&](const Remap& remap) { return remap.keycode == spare; }))
      return spare;
  }
  return std::nullopt;
}

bool X11Injection::remap_evicts(char32_t ch) const {
  const bool mapped =
      std::any_of(remaps_.begin(), remaps_.end(), [&](const Remap& remap) { return remap.ch == ch; });
  return !mapped && !remaps_.empty() && !free_spare();
}

std::optional<std::uint8_t> X11Injection::remap_for(char32_t ch) {
  const auto now = clock_->steady_now();
  for (auto& remap : remaps_) {
    if (remap.ch != ch) continue;
    remap.last_used = now;
    return remap.keycode;
  }
  std::optional<std::uint8_t> keycode = free_spare();
  if (!keycode) {
    if (remaps_.empty()) return std::nullopt;
    const auto oldest = least_recently_used(remaps_);
    keycode = oldest->keycode;
    remaps_.erase(oldest);
  }
  map_keycode(*keycode, ch);
  remaps_.push_back(Remap{*keycode, ch, now});
  remaps_changed_.notify_all();
  return keycode;
}

void X11Injection::restore_idle_remaps(bool all) {
  if (connection_->lost()) return;
  const auto idle_before = clock_->steady_now() - kRemapHold;
  const auto restored = std::erase_if(remaps_, [&](const Remap& remap) {
    if (!all && remap.last_used >= idle_before) return false;
    map_keycode(remap.keycode, 0);
    return true;
  });
  if (restored > 0) XSync(connection_->get(), False);
}

bool X11Injection::meets_held_key(std::uint8_t keycode) const {
  if (held_[keycode]) return true;
  return std::any_of(kShiftKeys.begin(), kShiftKeys.end(), [&](VirtualKey shift) {
    const auto code = keycode_of_position(shift);
    return code && held_[*code];
  });
}

void X11Injection::read_held_keys() {
  std::array<char, 32> keys{};
  XQueryKeymap(connection_->get(), keys.data());
  for (std::size_t code = 0; code < held_.size(); ++code)
    held_[code] = (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1;
}

bool X11Injection::add_character(PlannedKey& key, bool caps_lock, std::vector<SentKey>& sent) {
  const char32_t ch = key.ch;
  const bool down = key.down;
  std::vector<KeyEvent>& reports = key.reports;
  if (!down) {
    // A release goes where its press went, a spare code or the character's own key.
    const auto pressed = std::find_if(pressed_chars_.begin(), pressed_chars_.end(),
                                      [&](const auto& entry) { return entry.first == ch; });
    if (pressed != pressed_chars_.end()) {
      sent.push_back(SentKey{pressed->second, false, std::move(reports)});
      pressed_chars_.erase(pressed);
      return true;
    }
  }
  const std::optional<KeyStroke>& stroke = key.stroke;
  const bool on_own_key = stroke && !is_spare(stroke->keycode);
  std::optional<std::uint8_t> keycode;
  // Through a spare code when the character has no key of its own, or when the user holds its key
  // or a Shift (then only if a spare code can be had).
  if (!on_own_key || (down && meets_held_key(stroke->keycode))) {
    // A remap takes effect at once, for every key the server has yet to send on: the keys of this
    // call that use the code it takes must go out before it.
    if (!sent.empty() && remap_evicts(ch)) deliver(std::exchange(sent, {}));
    keycode = remap_for(ch);
    if (keycode) sent.push_back(SentKey{*keycode, down, std::move(reports)});
  }
  if (!keycode) {
    if (!on_own_key) return false;
    const auto shift = keycode_of_position(vk::kLeftShift);
    // The character must come out as given whatever the Caps Lock state, as a Unicode packet does.
    const bool needs_shift = stroke->shift != (caps_lock && stroke->caps_lock_flips);
    const bool wrap = down && needs_shift && shift;
    if (wrap) sent.push_back(SentKey{*shift, true, {}});
    sent.push_back(SentKey{stroke->keycode, down, std::move(reports)});
    if (wrap) sent.push_back(SentKey{*shift, false, {}});
    keycode = stroke->keycode;
  }
  if (down) {
    if (pressed_chars_.size() >= kMostPressedChars) pressed_chars_.erase(pressed_chars_.begin());
    pressed_chars_.emplace_back(ch, *keycode);
  }
  return true;
}

bool X11Injection::add_key(const InputRecord& record, std::optional<std::uint8_t> keycode,
                           std::vector<SentKey>& sent) {
  if (!keycode) return false;
  KeyEvent report = report_of(record);
  if (const auto position = position_of_keycode(*keycode)) {
    if (report.scan == 0) report.scan = position->scan;
    if (position->extended) report.flags |= key_flag::kExtended;
  }
  const std::uint8_t key = *keycode;
  const bool down = !record.key_up();
  // A release of a key the user holds that this program never pressed would let it go for them
  // (the modifier releases after an erase).
  if (!down && !own_down_[key] && held_[key]) return true;
  std::uint8_t sent_code = key;
  if (down && held_[key] && !own_down_[key] && !is_modifier(key)) {
    // The press of a key the user holds would be dropped: a spare code with its symbols goes down.
    if (const auto copy = spare_copy_of(key, sent)) sent_code = copied_keys_[key] = *copy;
  } else if (!down && copied_keys_[key] != 0) {
    sent_code = std::exchange(copied_keys_[key], 0);
  }
  own_down_[key] = down;
  sent.push_back(SentKey{sent_code, down, {report}});
  return true;
}

std::optional<std::uint8_t> X11Injection::spare_copy_of(std::uint8_t keycode, std::vector<SentKey>& sent) {
  const char32_t copy = kKeyCopyBase + keycode;
  if (!sent.empty() && remap_evicts(copy)) deliver(std::exchange(sent, {}));
  return remap_for(copy);
}

std::vector<X11Injection::PlannedKey> X11Injection::plan_keys(std::span<const InputRecord> records) {
  std::vector<PlannedKey> planned;
  for (const InputRecord& record : records) {
    if (!record.unicode()) {
      planned.push_back(PlannedKey{&record, keyboard_.keycode_of_vk(record.vk)});
      continue;
    }
    // A character outside the BMP is one key: its high unit waits for the low one of the same
    // direction, whether they come down-down-up-up or each unit pressed and released in turn,
    // in one call or two.
    auto& high = pending_high_[record.key_up() ? 1 : 0];
    if (is_high_surrogate(record.scan)) {
      high = record;
      continue;
    }
    PlannedKey key;
    key.ch = record.scan;
    key.down = !record.key_up();
    if (high && is_low_surrogate(record.scan)) {
      key.ch = 0x10000 + ((static_cast<char32_t>(high->scan) - 0xD800) << 10) + (record.scan - 0xDC00);
      key.reports.push_back(report_of(*high));
      key.records = 2;
    }
    high.reset();
    key.reports.push_back(report_of(record));
    key.stroke = keyboard_.stroke_for_char(key.ch);
    planned.push_back(std::move(key));
  }
  return planned;
}

std::uint32_t X11Injection::send_input(std::span<const InputRecord> records) {
  std::lock_guard guard(mutex_);
  if (connection_->lost()) return 0;
  restore_idle_remaps(false);
  const bool has_text =
      std::any_of(records.begin(), records.end(), [](const auto& r) { return r.unicode(); });
  const bool caps_lock = has_text && (keyboard_.key_state(vk::kCapsLock) & 1) != 0;
  // The keymap is read first: the keyboard's own connection waits while the server is held.
  std::vector<PlannedKey> planned = plan_keys(records);
  Display* display = connection_->get();
  // No other client's key comes between the look at the keys down and ours.
  XGrabServer(display);
  read_held_keys();
  std::vector<SentKey> sent;
  std::uint32_t queued = 0;
  for (PlannedKey& key : planned) {
    if (key.record)
      queued += add_key(*key.record, key.keycode, sent) ? 1 : 0;
    else if (add_character(key, caps_lock, sent))
      queued += key.records;
  }
  deliver(std::move(sent));
  XUngrabServer(display);
  XFlush(display);
  // Keys sent on a connection that turned out to be dead reached no one.
  return connection_->lost() ? 0 : queued;
}

void X11Injection::deliver(std::vector<SentKey> sent) {
  // The log must hold the keys before the server can report them.
  std::vector<std::pair<std::uint8_t, bool>> presses;
  presses.reserve(sent.size());
  for (const SentKey& key : sent) presses.emplace_back(key.keycode, key.down);
  log_.push(std::move(sent));
  Display* display = connection_->get();
  // Our keys pass a hold with the grab lifted for them alone, while no other client's request
  // (another program typing through XTEST) can come between: the caller holds the server.
  const bool grabbing = holding_ && !suspended_;
  if (grabbing) XUngrabKeyboard(display, CurrentTime);
  for (const auto& [keycode, down] : presses)
    XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
  // A key of ours may have started another client's passive grab (its shortcut): until that ends,
  // keys reach the application directly; the next send grabs again, and what was held goes back
  // when the hold ends, never in the middle of a chord of ours. Nothing waits for the grab's
  // answer.
  if (grabbing) request_keyboard_grab();
  // Releases alone need no answer: nothing asked of the server later depends on a key let go.
  if (std::any_of(presses.begin(), presses.end(), [](const auto& key) { return key.second; }))
    XSync(display, False);
  else
    XFlush(display);
  if (grabbing) take_grabbed_keys();
}

}  // namespace tavrelo::platform::x11
