#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/input_injection.h"
#include "platform/x11/injected_key_log.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x_connection.h"
#include "utils/clock.h"

namespace tavrelo::platform::x11 {

// Synthetic keys through XTEST on a connection of its own. Characters the keymap lacks are typed
// through a spare key code mapped to them for a while; every such mapping is undone once idle
// and on destruction.
class X11Injection final : public InputInjection {
  // Only `open` constructs one: the tag is private.
  struct Private {
    explicit Private() = default;
  };

 public:
  // Fails with "The X server lacks the XTEST extension" when the server does not offer it.
  static Result<std::unique_ptr<X11Injection>> open(const std::string& display_name, X11Keyboard& keyboard,
                                                    InjectedKeyLog& log, std::shared_ptr<Clock> clock);
  X11Injection(Private, X11Keyboard& keyboard, InjectedKeyLog& log, std::shared_ptr<Clock> clock)
      : keyboard_(keyboard), log_(log), clock_(std::move(clock)) {}
  ~X11Injection() override;

  std::uint32_t send_input(std::span<const InputRecord> records) override;

  // How long a spare key code keeps its character after its last use.
  static constexpr auto kRemapHold = std::chrono::seconds(1);

 private:
  struct Remap {
    std::uint8_t keycode = 0;
    char32_t ch = 0;
    Clock::SteadyTime last_used;
  };

  static std::vector<Remap>::iterator least_recently_used(std::vector<Remap>& remaps);
  void find_spare_keycodes();
  bool is_spare(std::uint8_t keycode) const;
  // The spare key code that types `ch`, mapping one to it when none does yet.
  std::optional<std::uint8_t> remap_for(char32_t ch);
  void map_keycode(std::uint8_t keycode, char32_t ch);
  void restore_idle_remaps(bool all);
  // Appends the presses for one key or character record; false when it cannot be typed.
  bool add_key(const InputRecord& record, std::vector<SentKey>& sent);
  bool add_character(char32_t ch, bool down, bool caps_lock, std::vector<KeyEvent> reports,
                     std::vector<SentKey>& sent);
  // Undoes each remap once it has been idle for kRemapHold, until destruction.
  void run_restorer();

  X11Keyboard& keyboard_;
  InjectedKeyLog& log_;
  const std::shared_ptr<Clock> clock_;
  std::mutex mutex_;
  std::unique_ptr<XConnection> connection_;
  std::vector<std::uint8_t> spares_;
  std::vector<Remap> remaps_;
  std::condition_variable remaps_changed_;
  bool stopping_ = false;
  std::thread restorer_;
};

}  // namespace tavrelo::platform::x11
