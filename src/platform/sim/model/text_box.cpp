#include "platform/sim/model/text_box.h"

#include <algorithm>

namespace tavrelo::platform::sim {

std::size_t TextBox::selection_start() const {
  return anchor_ ? std::min(*anchor_, caret_) : caret_;
}
std::size_t TextBox::selection_end() const {
  return anchor_ ? std::max(*anchor_, caret_) : caret_;
}

std::u32string TextBox::selected() const {
  return text_.substr(selection_start(), selection_end() - selection_start());
}

void TextBox::erase_selection() {
  const std::size_t start = selection_start();
  text_.erase(start, selection_end() - start);
  caret_ = start;
  anchor_.reset();
}

void TextBox::insert(std::u32string_view characters) {
  erase_selection();
  text_.insert(caret_, characters);
  caret_ += characters.size();
}

void TextBox::backspace() {
  if (has_selection()) return erase_selection();
  anchor_.reset();
  if (caret_ == 0) return;
  text_.erase(--caret_, 1);
}

void TextBox::delete_forward() {
  if (has_selection()) return erase_selection();
  anchor_.reset();
  if (caret_ < text_.size()) text_.erase(caret_, 1);
}

void TextBox::move_to(std::size_t position, bool extend) {
  position = std::min(position, text_.size());
  if (extend) {
    if (!anchor_) anchor_ = caret_;
  } else {
    anchor_.reset();
  }
  caret_ = position;
}

void TextBox::move_by(long delta, bool extend) {
  // Without `extend`, an arrow first collapses a selection to the side it points to.
  if (!extend && has_selection()) return move_to(delta < 0 ? selection_start() : selection_end(), false);
  const long target = static_cast<long>(caret_) + delta;
  move_to(static_cast<std::size_t>(std::max(0L, target)), extend);
}

std::size_t TextBox::line_start_of(std::size_t position) const {
  const auto newline = text_.rfind(U'\n', position == 0 ? std::u32string::npos : position - 1);
  return position == 0 || newline == std::u32string::npos ? 0 : newline + 1;
}

std::size_t TextBox::line_end_of(std::size_t position) const {
  const auto newline = text_.find(U'\n', position);
  return newline == std::u32string::npos ? text_.size() : newline;
}

void TextBox::line_start(bool extend) {
  move_to(line_start_of(caret_), extend);
}
void TextBox::line_end(bool extend) {
  move_to(line_end_of(caret_), extend);
}

void TextBox::move_lines(int delta, bool extend) {
  std::size_t position = caret_;
  const std::size_t column = caret_ - line_start_of(caret_);
  for (; delta < 0; ++delta) {
    const std::size_t start = line_start_of(position);
    if (start == 0) return move_to(0, extend);
    position = line_start_of(start - 1);
  }
  for (; delta > 0; --delta) {
    const std::size_t end = line_end_of(position);
    if (end == text_.size()) return move_to(end, extend);
    position = end + 1;
  }
  move_to(std::min(line_start_of(position) + column, line_end_of(position)), extend);
}

void TextBox::select_all() {
  anchor_ = 0;
  caret_ = text_.size();
}

void TextBox::set_text(std::u32string text) {
  text_ = std::move(text);
  caret_ = text_.size();
  anchor_.reset();
}

}  // namespace tavrelo::platform::sim
