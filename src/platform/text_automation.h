#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/types.h"

// Accessibility queries about the focused element of the foreground application.
namespace tavrelo::platform {

enum class PasswordVerdict { password, not_password, undetermined };

// What a browser window's accessibility tree shows of its page's address: the page document's
// value and the address bar's text, each as read (untrimmed); none where the window has none.
struct BrowserAddress {
  std::optional<std::string> document_value;
  std::optional<std::string> address_bar;
};

class TextAutomation {
 public:
  virtual ~TextAutomation() = default;

  // Whether the focused element is a password field; undetermined when it cannot be told.
  virtual PasswordVerdict focused_password_verdict() = 0;
  // The selected text of the focused element (UTF-8); none without text support or focus.
  virtual std::optional<std::string> selected_text() = 0;
  // Up to `max_chars` characters before the caret (UTF-8); none without text support.
  virtual std::optional<std::string> text_before_caret(std::size_t max_chars) = 0;
  // Moves the caret by `offset` characters (negative: towards the start). False, with nothing
  // moved, when the element has no text support or cannot move that far.
  virtual bool move_caret(std::int32_t offset) = 0;
  // What `window` shows of its page address; both parts none for a window that is no browser.
  virtual BrowserAddress browser_address(WindowHandle window) = 0;
};

}  // namespace tavrelo::platform
