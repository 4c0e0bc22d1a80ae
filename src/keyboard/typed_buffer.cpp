#include "keyboard/typed_buffer.h"

#include <utility>

#include "platform/unicode.h"
#include "utils/utf8.h"

namespace tavrelo::keyboard {

namespace {

bool is_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Byte offset where the last `count` characters of `text` begin.
std::size_t last_chars_offset(std::string_view text, std::uint64_t count) {
  std::size_t pos = text.size();
  while (count > 0 && pos > 0) {
    --pos;
    while (pos > 0 && is_continuation(text[pos])) --pos;
    --count;
  }
  return pos;
}

std::size_t count_key_downs(const std::vector<platform::InputRecord>& records) {
  std::size_t downs = 0;
  for (const auto& record : records) downs += record.key_up() ? 0 : 1;
  return downs;
}

}  // namespace

std::vector<platform::InputRecord> unicode_records(std::string_view text) {
  std::vector<platform::InputRecord> records;
  for (char16_t unit : platform::utf8_to_utf16(text)) {
    records.push_back(platform::InputRecord::unicode_unit(unit, false));
    records.push_back(platform::InputRecord::unicode_unit(unit, true));
  }
  return records;
}

TypedBuffer::TypedBuffer() {
  reserve_text_locked();
}

// Room for a full buffer and the key that overflows it, so that typing never reallocates it.
void TypedBuffer::reserve_text_locked() {
  text_.reserve(kMaxBytes + 8);
}

BufferSnapshot TypedBuffer::append(std::string_view chars) {
  std::lock_guard lock(mutex_);
  grow_locked(chars);
  return snapshot_locked();
}

void TypedBuffer::append(std::string_view chars, BufferSnapshot& into) {
  std::lock_guard lock(mutex_);
  grow_locked(chars);
  into.text.assign(text_);
  into.appended_chars = appended_chars_;
  into.epoch = epoch_;
  into.epoch_began_at = epoch_began_at_;
}

void TypedBuffer::grow_locked(std::string_view chars) {
  text_ += chars;
  appended_chars_ += utf8::count_chars(chars);
  if (text_.size() <= kMaxBytes) return;
  std::size_t cut = text_.size() - kMaxBytes;
  while (cut < text_.size() && is_continuation(text_[cut])) ++cut;
  text_.erase(0, cut);
}

void TypedBuffer::begin_epoch_locked() {
  ++epoch_;
  epoch_began_at_ = appended_chars_;
}

void TypedBuffer::remove_last_char() {
  std::lock_guard lock(mutex_);
  begin_epoch_locked();
  text_.erase(last_chars_offset(text_, 1));
}

std::string TypedBuffer::take() {
  std::lock_guard lock(mutex_);
  begin_epoch_locked();
  std::string taken = std::exchange(text_, {});
  reserve_text_locked();
  return taken;
}

std::string TypedBuffer::text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

std::size_t TypedBuffer::size() const {
  std::lock_guard lock(mutex_);
  return text_.size();
}

BufferSnapshot TypedBuffer::snapshot_locked() const {
  return BufferSnapshot{text_, appended_chars_, epoch_, epoch_began_at_};
}

std::optional<std::string> TypedBuffer::claim(const BufferSnapshot& snapshot) {
  std::lock_guard gate(claim_gate_);
  std::lock_guard lock(mutex_);
  if (snapshot.epoch != epoch_ || snapshot.appended_chars > appended_chars_) return std::nullopt;
  std::string typed_ahead = text_.substr(last_chars_offset(text_, appended_chars_ - snapshot.appended_chars));
  text_.clear();
  begin_epoch_locked();
  if (claims_ == 0) {
    holds_delivered_ = true;
    delivered_chars_ = 0;
    delivered_edit_ = false;
  }
  ++claims_;
  ++progress_;
  return typed_ahead;
}

std::optional<std::size_t> TypedBuffer::take_delivered_chars() {
  std::lock_guard lock(mutex_);
  // Left holding them: the claim ends unerased and drops the delivered keys.
  if (delivered_edit_) return std::nullopt;
  holds_delivered_ = false;
  return std::exchange(delivered_chars_, 0);
}

void TypedBuffer::end_claim(std::string_view retype) {
  std::lock_guard lock(mutex_);
  if (claims_ > 0) --claims_;
  ++progress_;
  if (std::exchange(holds_delivered_, false)) {
    // Nothing erased them: they stay where the application has them.
    std::erase_if(held_, [](const HeldKey& key) { return key.delivered; });
    delivered_chars_ = 0;
  }
  // Typed again one character at a time, ahead of the keys held since.
  std::vector<HeldKey> again;
  for (char32_t ch : platform::utf8_to_utf32(retype)) {
    HeldKey key;
    utf8::append(key.effect.text, ch);
    key.replay = unicode_records(key.effect.text);
    again.push_back(std::move(key));
  }
  held_.insert(held_.begin(), std::make_move_iterator(again.begin()), std::make_move_iterator(again.end()));
}

bool TypedBuffer::begin_replay() {
  std::lock_guard lock(mutex_);
  if (replaying_) return false;
  replaying_ = true;
  return true;
}

std::optional<ReplayStep> TypedBuffer::next_replay_step(const ReplaySend& send) {
  std::lock_guard gate(claim_gate_);
  ReplayStep step;
  {
    std::lock_guard lock(mutex_);
    if (claims_ > 0 || held_.empty()) {
      replaying_ = false;
      return std::nullopt;
    }
    HeldKey key = std::move(held_.front());
    held_.pop_front();
    ++progress_;
    replay_pending_ += count_key_downs(key.replay);
    step.records = std::move(key.replay);
    for (auto& record : step.records) record.extra_info = kReplayMark;
    apply_locked(key.effect, step);
  }
  // Outside the buffer's lock: the keyboard procedure takes it for the keys now on their way.
  if (send && !step.records.empty()) send(step.records);
  return step;
}

void TypedBuffer::apply_locked(const KeyEffect& effect, ReplayStep& out) {
  if (effect.starts_anew || effect.kind == KeyEffect::Kind::reset) {
    begin_epoch_locked();
    if (!text_.empty()) out.discarded = std::exchange(text_, {});
  }
  switch (effect.kind) {
    case KeyEffect::Kind::append:
      if (effect.text.empty()) break;
      grow_locked(effect.text);
      out.snapshot = snapshot_locked();
      break;
    case KeyEffect::Kind::backspace:
      begin_epoch_locked();
      text_.erase(last_chars_offset(text_, 1));
      break;
    case KeyEffect::Kind::reset:
      break;
  }
}

std::unique_lock<std::mutex> TypedBuffer::begin_key() {
  return std::unique_lock(claim_gate_);
}

bool TypedBuffer::holding() const {
  std::lock_guard lock(mutex_);
  return holding_locked();
}

bool TypedBuffer::hold(HeldKey key) {
  std::lock_guard lock(mutex_);
  if (!holding_locked() || held_.size() >= kMaxHeldKeys) return false;
  if (key.delivered) {
    if (!holds_delivered_) return false;
    delivered_chars_ += utf8::count_chars(key.effect.text);
  }
  held_down_.insert(key.vk);
  held_.push_back(std::move(key));
  return true;
}

void TypedBuffer::note_delivered_edit() {
  std::lock_guard lock(mutex_);
  if (holds_delivered_) delivered_edit_ = true;
}

bool TypedBuffer::consume_replayed() {
  std::lock_guard lock(mutex_);
  if (replay_pending_ == 0) return false;
  --replay_pending_;
  ++progress_;
  return true;
}

bool TypedBuffer::take_held_key_up(platform::VirtualKey vk) {
  std::lock_guard lock(mutex_);
  const auto it = held_down_.find(vk);
  if (it == held_down_.end()) return false;
  held_down_.erase(it);
  return true;
}

bool TypedBuffer::claimed_or_waiting() const {
  std::lock_guard lock(mutex_);
  return claims_ > 0 || !held_.empty();
}

bool TypedBuffer::release_stalled_hold(std::uint64_t& last_progress) {
  std::lock_guard lock(mutex_);
  const bool moved = std::exchange(last_progress, progress_) != progress_;
  if (moved || !holding_locked() || claims_ > 0 || replaying_) return false;
  replay_pending_ = 0;
  ++progress_;
  last_progress = progress_;
  return true;
}

bool TypedBuffer::needs_replay_round() const {
  std::lock_guard lock(mutex_);
  return claims_ == 0 && replay_pending_ == 0 && !replaying_ && !held_.empty();
}

}  // namespace tavrelo::keyboard
