#include "setup/startup/desktop_choice.h"

namespace tavrelo::setup {

namespace {

DesktopChoice simulated(std::string_view why) {
  std::string note = "Desktop: simulated";
  if (!why.empty()) note += " (" + std::string(why) + ")";
  return {std::string(kSimDesktop), std::move(note)};
}

}  // namespace

Result<DesktopChoice> choose_desktop(const std::optional<std::string>& requested, const X11Probe& probe_x11) {
  if (requested && *requested == kSimDesktop) return simulated("");
  auto display = probe_x11();
  if (display) return DesktopChoice{std::string(kX11Desktop), "Desktop: X11 on display " + *display};
  if (requested) return Error("The X11 desktop is not available: " + display.error_text());
  return simulated(display.error_text());
}

}  // namespace tavrelo::setup
