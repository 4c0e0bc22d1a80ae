#include "services/foreground/foreground_apps.h"

#include <algorithm>
#include <array>

#include "platform/unicode.h"

namespace tavrelo::services {

namespace {

// Tested in this order as substrings of the lower-cased name.
constexpr std::array<std::string_view, 30> kTerminalNames = {
    "terminal", "powershell", "cmd.exe",    "conhost", "alacritty", "wezterm", "bash",   "zsh",
    "fish",     "wsl",        "git-bash",   "hyper",   "kitty",     "tabby",   "putty",  "mintty",
    "cmder",    "konsole",    "terminator", "tilix",   "foot",      "ghostty", "ptyxis", "xterm",
    "urxvt",    "rxvt",       "guake",      "yakuake", "tilda",     "rio",
};

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char ch) { return static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch); });
  return out;
}

}  // namespace

bool is_terminal_app(std::string_view exe_name) {
  const std::string lower = ascii_lower(exe_name);
  return std::any_of(kTerminalNames.begin(), kTerminalNames.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

std::optional<std::string> ForegroundApps::process_path(platform::WindowHandle window) {
  if (window == 0) return std::nullopt;
  const platform::ProcessId pid = windows_.window_owner(window).process;
  if (pid == 0) return std::nullopt;
  const auto path = windows_.process_image_path(pid);
  if (!path) return std::nullopt;
  const std::size_t separator = path->find_last_of(u"\\/");
  std::u16string name = separator == std::u16string::npos ? *path : path->substr(separator + 1);
  if (name.empty()) return std::nullopt;
  return platform::utf16_to_utf8(name);
}

void ForegroundApps::remember_previous_foreground() {
  const platform::WindowHandle window = windows_.foreground_window();
  if (window == 0) return;
  const platform::ProcessId pid = windows_.window_owner(window).process;
  if (pid != 0 && pid != windows_.current_process_id()) previous_.store(window);
}

std::optional<std::string> ForegroundApps::foreground_app_name() {
  const platform::WindowHandle window = windows_.foreground_window();
  const platform::ProcessId pid = window == 0 ? 0 : windows_.window_owner(window).process;
  if (pid != 0 && pid != windows_.current_process_id()) {
    if (auto name = process_path(window)) return name;
  }
  return process_path(previous_.load());
}

bool ForegroundApps::foreground_is_terminal() {
  const auto name = foreground_app_name();
  return name && is_terminal_app(*name);
}

}  // namespace tavrelo::services
