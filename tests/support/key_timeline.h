#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "injection/key_sender.h"
#include "support/virtual_time_clock.h"

namespace tavrelo::testing {

// Key primitives against a recorded input stream: each injection call becomes one line of
// records ("v162" down, "^162" up, "x" for the extended flag, "u+0061"/"u-0061" for a Unicode
// unit), each wait a line "wait N". Keys in `held` read as held down by the user.
class KeyTimeline : public platform::InputInjection, public platform::KeyboardLayout {
 public:
  KeyTimeline();

  std::uint32_t send_input(std::span<const platform::InputRecord> records) override;
  bool confirms_delivery() const override { return confirms; }

  std::int16_t key_state(platform::VirtualKey key) override;
  std::int16_t async_key_state(platform::VirtualKey key) override;
  platform::LayoutId layout_of_thread(platform::ThreadId) override { return platform::layout::kUnitedStates; }
  platform::KeyTranslation to_unicode(platform::VirtualKey, std::uint16_t, const platform::KeyStateTable&,
                                      platform::LayoutId) override {
    return {};
  }
  std::uint16_t scan_code(platform::VirtualKey, platform::LayoutId) override { return 0; }
  std::optional<platform::KeyCombo> key_for_char(char32_t, platform::LayoutId) override {
    return std::nullopt;
  }

  // Adds a line of the test's own between the recorded ones.
  void note(std::string line);
  std::vector<std::string> lines() const;
  std::vector<std::size_t> call_sizes() const;

  std::set<platform::VirtualKey> held;
  // Whether the recorded desktop confirms each delivery (X11's round trip).
  bool confirms = false;
  std::shared_ptr<VirtualTimeClock> clock = std::make_shared<VirtualTimeClock>();
  clipboard::KeySender keys{*this, *this, clock};

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::size_t> call_sizes_;
};

// The 13 unconditional modifier releases that end a chord, in one call.
std::vector<std::string> release_all_lines();

}  // namespace tavrelo::testing
