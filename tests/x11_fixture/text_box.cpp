#include "text_box.h"

#include <fstream>

namespace tavrelo::fixture {

TextBox::TextBox(std::filesystem::path output) : output_(std::move(output)) {
  publish();
}

void TextBox::insert(std::string_view text) {
  if (text.empty()) return;
  text_ += text;
  publish();
}

void TextBox::backspace() {
  if (text_.empty()) return;
  std::size_t cut = text_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
  text_.erase(cut);
  publish();
}

void TextBox::clear() {
  text_.clear();
  publish();
}

void TextBox::publish() const {
  const std::filesystem::path partial = output_.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text_;
  }
  std::error_code ignored;
  std::filesystem::rename(partial, output_, ignored);
}

}  // namespace tavrelo::fixture
