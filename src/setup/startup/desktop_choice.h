#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::setup {

inline constexpr std::string_view kSimDesktop = "sim";
inline constexpr std::string_view kX11Desktop = "x11";

struct DesktopChoice {
  std::string backend;  // kSimDesktop or kX11Desktop
  std::string note;     // the line that tells the user which desktop runs
};

// The usable X display's name, or why there is none.
using X11Probe = std::function<Result<std::string>()>;

// `--desktop` names the backend; without it the X11 desktop runs when the probe finds one and the
// simulated desktop otherwise. Asking for X11 where there is none fails.
Result<DesktopChoice> choose_desktop(const std::optional<std::string>& requested, const X11Probe& probe_x11);

}  // namespace tavrelo::setup
