#include "platform/sim/facilities/sim_automation.h"

#include <algorithm>

#include "platform/unicode.h"

namespace tavrelo::platform::sim {

SimApp* SimAutomation::text_target() {
  SimApp* app = core_.foreground_app();
  return app && app->setup.text_automation && !app->setup.terminal ? app : nullptr;
}

PasswordVerdict SimAutomation::focused_password_verdict() {
  std::lock_guard guard(core_.mutex);
  const SimApp* app = core_.foreground_app();
  return app ? app->setup.password : PasswordVerdict::undetermined;
}

std::optional<std::string> SimAutomation::selected_text() {
  std::lock_guard guard(core_.mutex);
  const SimApp* app = text_target();
  if (!app) return std::nullopt;
  return utf32_to_utf8(app->box.selected());
}

std::optional<std::string> SimAutomation::text_before_caret(std::size_t max_chars) {
  std::lock_guard guard(core_.mutex);
  const SimApp* app = text_target();
  if (!app) return std::nullopt;
  const std::size_t caret = app->box.caret();
  const std::size_t start = caret - std::min(caret, max_chars);
  return utf32_to_utf8(app->box.text().substr(start, caret - start));
}

bool SimAutomation::move_caret(std::int32_t offset) {
  std::lock_guard guard(core_.mutex);
  SimApp* app = text_target();
  if (!app) return false;
  const long target = static_cast<long>(app->box.caret()) + offset;
  if (target < 0 || target > static_cast<long>(app->box.text().size())) return false;
  app->box.move_to(static_cast<std::size_t>(target), false);
  return true;
}

BrowserAddress SimAutomation::browser_address(WindowHandle window) {
  std::lock_guard guard(core_.mutex);
  const auto app = core_.apps.find(window);
  if (app == core_.apps.end()) return {};
  return {app->second.setup.browser_document, app->second.setup.browser_address};
}

}  // namespace tavrelo::platform::sim
