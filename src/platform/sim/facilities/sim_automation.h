#pragma once

#include "platform/sim/model/desktop_core.h"
#include "platform/text_automation.h"

namespace tavrelo::platform::sim {

class SimAutomation final : public TextAutomation {
 public:
  explicit SimAutomation(DesktopCore& core) : core_(core) {}

  PasswordVerdict focused_password_verdict() override;
  std::optional<std::string> selected_text() override;
  std::optional<std::string> text_before_caret(std::size_t max_chars) override;
  bool move_caret(std::int32_t offset) override;
  BrowserAddress browser_address(WindowHandle window) override;

 private:
  // The foreground application when its text field answers automation; needs the lock.
  SimApp* text_target();

  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
