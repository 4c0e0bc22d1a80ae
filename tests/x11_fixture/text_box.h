#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrelo::fixture {

// The box's text, written whole to a file after every change so that a test can read it at any
// moment without seeing half a write.
class TextBox {
 public:
  explicit TextBox(std::filesystem::path output);

  void insert(std::string_view text);
  // Removes the last character (a whole UTF-8 sequence).
  void backspace();
  void clear();
  const std::string& text() const { return text_; }

 private:
  void publish() const;

  std::filesystem::path output_;
  std::string text_;
};

}  // namespace tavrelo::fixture
