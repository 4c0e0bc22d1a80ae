#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tavrelo::platform::sim {

// The editable text of a simulated application: characters (code points), a caret, and a
// selection that runs from an anchor to the caret.
class TextBox {
 public:
  const std::u32string& text() const { return text_; }
  std::size_t caret() const { return caret_; }
  bool has_selection() const { return anchor_ && *anchor_ != caret_; }
  std::u32string selected() const;

  // Replaces the selection (or inserts at the caret) and puts the caret after the new text.
  void insert(std::u32string_view characters);
  void backspace();
  void delete_forward();

  // Moves the caret; `extend` grows the selection instead of dropping it.
  void move_by(long delta, bool extend);
  void move_to(std::size_t position, bool extend);
  void move_lines(int delta, bool extend);
  void line_start(bool extend);
  void line_end(bool extend);
  void select_all();
  void set_text(std::u32string text);

 private:
  std::size_t selection_start() const;
  std::size_t selection_end() const;
  void erase_selection();
  std::size_t line_start_of(std::size_t position) const;
  std::size_t line_end_of(std::size_t position) const;

  std::u32string text_;
  std::size_t caret_ = 0;
  std::optional<std::size_t> anchor_;
};

}  // namespace tavrelo::platform::sim
