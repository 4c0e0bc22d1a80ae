#pragma once

#include <memory>
#include <string>

#include "platform/input_hooks.h"
#include "platform/input_injection.h"
#include "platform/keyboard_layout.h"
#include "platform/message_queue.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::platform::x11 {

// The input side of an X11 desktop: message queues, the global key and button hooks, key
// translation with the server's keyboard layout, and synthetic input. One object, because the
// hooks must recognise the keys the injection sent (X marks no event as injected).
class X11Input {
 public:
  // Connects to `display_name` (e.g. ":0"); fails when the server lacks RECORD, XTEST or XKB.
  static Result<std::unique_ptr<X11Input>> open(const std::string& display_name, std::shared_ptr<Clock> clock);
  virtual ~X11Input() = default;

  virtual Messaging& messaging() = 0;
  virtual InputHooks& hooks() = 0;
  virtual KeyboardLayout& keyboard() = 0;
  virtual InputInjection& injection() = 0;
};

}  // namespace tavrelo::platform::x11
