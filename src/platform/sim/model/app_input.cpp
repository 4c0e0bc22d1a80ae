#include "platform/sim/model/app_input.h"

#include "platform/sim/model/app_clipboard.h"
#include "platform/sim/model/key_state.h"
#include "platform/sim/model/us_layout.h"
#include "platform/unicode.h"

namespace tavrelo::platform::sim {

namespace {

bool is_word_char(char32_t ch) {
  return ch != U' ' && ch != U'\n' && ch != U'\t';
}

// Ctrl+Left and Ctrl+Right jump to the start of the previous or next word.
void move_word(TextBox& box, int direction, bool extend) {
  const auto& text = box.text();
  std::size_t position = box.caret();
  if (direction < 0) {
    while (position > 0 && !is_word_char(text[position - 1])) --position;
    while (position > 0 && is_word_char(text[position - 1])) --position;
  } else {
    while (position < text.size() && is_word_char(text[position])) ++position;
    while (position < text.size() && !is_word_char(text[position])) ++position;
  }
  box.move_to(position, extend);
}

void insert_character(SimApp& app, char32_t ch) {
  if (auto accent = std::exchange(app.pending_accent, std::nullopt)) {
    if (auto composed = compose_accent(*accent, ch)) return app.box.insert(std::u32string(1, *composed));
    app.box.insert(std::u32string(1, *accent));
    if (ch == U' ') return;  // accent then space types the accent alone
  }
  app.box.insert(std::u32string(1, ch));
}

// One UTF-16 unit of character input; a surrogate pair becomes one character.
void insert_unit(SimApp& app, char16_t unit) {
  if (is_high_surrogate(unit)) {
    if (app.pending_high_surrogate) insert_character(app, U'\uFFFD');
    app.pending_high_surrogate = unit;
    return;
  }
  const auto high = std::exchange(app.pending_high_surrogate, std::nullopt);
  if (is_low_surrogate(unit))
    return insert_character(app, high ? combine_surrogates(*high, unit) : U'\uFFFD');
  if (high) insert_character(app, U'\uFFFD');
  insert_character(app, unit);
}

bool is_control(char16_t unit) {
  return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

void type_translated(DesktopCore& core, SimApp& app, const KeyEvent& event) {
  const KeyTranslation translation = translate_key(event.vk, event.scan, core.keys, app.setup.layout);
  if (translation.count < 0) {
    if (auto previous = std::exchange(app.pending_accent, translation.text[0]))
      app.box.insert(std::u32string(1, *previous));
    return;
  }
  for (char16_t unit : translation.text)
    if (!is_control(unit)) insert_unit(app, unit);
}

// Ctrl chords an editor answers; any other chord types nothing.
void ctrl_command(DesktopCore& core, SimApp& app, VirtualKey key, bool shift) {
  switch (key) {
    case vk::letter('A'):
      app.box.select_all();
      break;
    case vk::letter('C'):
    case vk::kInsert:
      app_copy(core, app, false);
      break;
    case vk::letter('X'):
      app_copy(core, app, true);
      break;
    case vk::letter('V'):
      app_paste(core, app);
      break;
    case vk::kLeft:
      move_word(app.box, -1, shift);
      break;
    case vk::kRight:
      move_word(app.box, 1, shift);
      break;
    case vk::kHome:
      app.box.move_to(0, shift);
      break;
    case vk::kEnd:
      app.box.move_to(app.box.text().size(), shift);
      break;
    default:
      break;
  }
}

// Editing and caret keys; true when the key was one of them.
bool editing_key(DesktopCore& core, SimApp& app, VirtualKey key, bool shift) {
  TextBox& box = app.box;
  switch (key) {
    case vk::kBackspace:
      box.backspace();
      return true;
    case vk::kDelete:
      shift ? app_copy(core, app, true) : box.delete_forward();
      return true;
    case vk::kInsert:
      if (shift) app_paste(core, app);
      return true;
    case vk::kEnter:
      box.insert(U"\n");
      return true;
    case vk::kTab:
      box.insert(U"\t");
      return true;
    case vk::kLeft:
      box.move_by(-1, shift);
      return true;
    case vk::kRight:
      box.move_by(1, shift);
      return true;
    case vk::kUp:
      box.move_lines(-1, shift);
      return true;
    case vk::kDown:
      box.move_lines(1, shift);
      return true;
    case vk::kHome:
      box.line_start(shift);
      return true;
    case vk::kEnd:
      box.line_end(shift);
      return true;
    case vk::kEscape:
      return true;
    default:
      return false;
  }
}

}  // namespace

void app_key_down(DesktopCore& core, SimApp& app, const KeyEvent& event) {
  if (event.vk == vk::kPacket) return insert_unit(app, static_cast<char16_t>(event.scan));
  const bool shift = shift_down(core.keys);
  const bool ctrl = ctrl_down(core.keys);
  const bool alt = alt_down(core.keys);
  if (ctrl && !alt) return ctrl_command(core, app, event.vk, shift);
  if (alt) return;  // menu accelerators: nothing reaches the text
  if (editing_key(core, app, event.vk, shift)) {
    app.pending_accent.reset();
    return;
  }
  type_translated(core, app, event);
}

void app_click(SimApp& app) {
  app.box.move_to(app.box.caret(), false);
}

}  // namespace tavrelo::platform::sim
