#include "platform/x11/x11_input.h"

#include "platform/x11/injected_key_log.h"
#include "platform/x11/input_core.h"
#include "platform/x11/x11_hooks.h"
#include "platform/x11/x11_injection.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_messaging.h"

namespace tavrelo::platform::x11 {

namespace {

// An injected key the recording has not reported within this time was lost (or grabbed).
constexpr auto kInjectedKeyExpiry = std::chrono::seconds(2);

class X11InputImpl final : public X11Input {
 public:
  explicit X11InputImpl(std::shared_ptr<Clock> clock)
      : core_(clock), messaging_(core_), injected_(std::move(clock), kInjectedKeyExpiry) {}

  ~X11InputImpl() override {
    {
      // A hook call still waiting for its thread must end for the recording to stop.
      std::lock_guard guard(core_.mutex);
      for (auto& [thread, queue] : core_.queues) queue->close();
    }
    // The recording stops before the keyboard it translates with goes.
    hooks_.reset();
    injection_.reset();
  }

  Result<void> open(const std::string& display_name) {
    {
      auto probe = XConnection::open(display_name);
      if (!probe) return probe.error();
      for (const char* extension : {"RECORD", "XTEST", "XKEYBOARD"})
        if (auto present = require_extension((*probe)->get(), extension); !present) return present;
    }
    auto keyboard = X11Keyboard::open(display_name);
    if (!keyboard) return keyboard.error();
    keyboard_ = std::move(keyboard).value();
    auto injection = X11Injection::open(display_name, *keyboard_, injected_, core_.clock);
    if (!injection) return injection.error();
    injection_ = std::move(injection).value();
    hooks_ = std::make_unique<X11Hooks>(display_name, core_, *keyboard_, injected_, *injection_);
    return hooks_->start();
  }

  Messaging& messaging() override { return messaging_; }
  InputHooks& hooks() override { return *hooks_; }
  KeyboardLayout& keyboard() override { return *keyboard_; }
  InputInjection& injection() override { return *injection_; }

 private:
  InputCore core_;
  X11Messaging messaging_;
  InjectedKeyLog injected_;
  std::unique_ptr<X11Keyboard> keyboard_;
  std::unique_ptr<X11Injection> injection_;
  std::unique_ptr<X11Hooks> hooks_;
};

}  // namespace

Result<std::unique_ptr<X11Input>> X11Input::open(const std::string& display_name,
                                                 std::shared_ptr<Clock> clock) {
  auto input = std::make_unique<X11InputImpl>(std::move(clock));
  if (auto opened = input->open(display_name); !opened) return opened.error();
  return std::unique_ptr<X11Input>(std::move(input));
}

}  // namespace tavrelo::platform::x11
