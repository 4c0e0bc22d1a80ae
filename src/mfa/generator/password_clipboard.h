#pragma once

#include <chrono>
#include <memory>
#include <string_view>

#include "platform/clipboard.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

// A generated password on the clipboard for a short while: the clipboard history never records
// it, and it is taken away again unless the user has copied something else meanwhile.
namespace tavrelo::mfa {

inline constexpr std::chrono::seconds kPasswordClipboardLifetime{30};
inline constexpr std::string_view kPasswordClipboardWriteFailed =
    "Failed to set text to clipboard: the clipboard could not be opened or written";

class PasswordClipboard {
 public:
  // The clears are timed by `runtime`'s clock; both must outlive this object.
  PasswordClipboard(platform::Clipboard& clipboard, runtime::Runtime& runtime);
  // A password still waiting for its clear is cleared now.
  ~PasswordClipboard();
  PasswordClipboard(const PasswordClipboard&) = delete;
  PasswordClipboard& operator=(const PasswordClipboard&) = delete;

  // Writes the password as the program's own (unrecorded) clipboard content and replaces it with
  // the empty text `kPasswordClipboardLifetime` later if the clipboard still holds it. Fails with
  // `kPasswordClipboardWriteFailed` when the clipboard cannot be written.
  Status put_password_on_clipboard(std::string_view password);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tavrelo::mfa
