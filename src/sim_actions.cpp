#include "sim_actions.h"

#include <charconv>
#include <cstdint>

#include "commands/router/router.h"
#include "host/host.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/model/user_keys.h"
#include "utils/json.h"
#include "utils/utf8.h"

namespace tavrelo::app {

namespace {

// Waits until the main thread has served what was handed to it so far.
Status drain_main_thread(host::MainThread& main_thread) {
  auto served = main_thread.run_on_main_and_wait([] {});
  if (!served) return served.error();
  return {};
}

Status press_shortcut(host::Host& host, platform::sim::SimDesktop& desktop, std::string_view text) {
  Result<host::Shortcut> shortcut = host::parse_shortcut(text);
  if (shortcut && host.shortcuts().press(*shortcut)) {
    host.shortcuts().release(*shortcut);
    return drain_main_thread(host.main_thread());
  }
  TAVRELO_ASSIGN_OR_RETURN(platform::sim::Chord chord, platform::sim::parse_chord(text));
  desktop.press_chord(chord);
  return {};
}

// "shortcut-down CHORD" and "shortcut-up CHORD": one half of a registered shortcut, so that a
// script can hold it across other lines.
Status shortcut_half(host::Host& host, std::string_view text, host::ShortcutState state) {
  TAVRELO_ASSIGN_OR_RETURN(const host::Shortcut shortcut, host::parse_shortcut(text));
  const bool delivered = state == host::ShortcutState::pressed ? host.shortcuts().press(shortcut)
                                                               : host.shortcuts().release(shortcut);
  if (!delivered) return Error("no shortcut is registered for " + std::string(utf8::trim_white_space(text)));
  return drain_main_thread(host.main_thread());
}

Status invoke_command(commands::Router& router, std::string_view rest) {
  const std::string_view trimmed = utf8::trim_white_space(rest);
  const std::size_t space = trimmed.find(' ');
  const std::string command(trimmed.substr(0, space));
  if (command.empty()) return Error("invoke needs a command name");
  Json arguments = Json::object();
  if (space != std::string_view::npos) {
    arguments = Json::parse(trimmed.substr(space + 1), nullptr, false);
    if (arguments.is_discarded()) return Error("the JSON argument of " + command + " does not parse");
  }
  Result<Json> answer = router.invoke_and_wait({"main", command, std::move(arguments)});
  if (!answer) return answer.error();
  return {};
}

Status close_window(host::Host& host, std::string_view label) {
  const std::string window(utf8::trim_white_space(label));
  auto closed =
      host.main_thread().run_on_main_and_wait([&host, &window] { return host.windows().close(window); });
  if (!closed) return closed.error();
  return *closed;
}

// "memory PERCENT": the share of physical memory in use from now on (0 to 100).
Status set_memory_use(platform::sim::SimDesktop& desktop, std::string_view rest) {
  const std::string text(utf8::trim_white_space(rest));
  double percent = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || percent < 0 || percent > 100)
    return Error("memory needs a percentage from 0 to 100");
  constexpr std::uint64_t kTotal = 16ull << 30;
  const auto used = static_cast<std::uint64_t>(static_cast<double>(kTotal) * percent / 100.0);
  desktop.set_memory_status({kTotal, kTotal - used});
  return {};
}

}  // namespace

SimActions sim_program_actions(host::Host& host, commands::Router& router,
                               platform::sim::SimDesktop& desktop) {
  return {
      {"shortcut", [&host, &desktop](std::string_view rest) { return press_shortcut(host, desktop, rest); }},
      {"shortcut-down",
       [&host](std::string_view rest) { return shortcut_half(host, rest, host::ShortcutState::pressed); }},
      {"shortcut-up",
       [&host](std::string_view rest) { return shortcut_half(host, rest, host::ShortcutState::released); }},
      {"invoke", [&router](std::string_view rest) { return invoke_command(router, rest); }},
      {"close", [&host](std::string_view rest) { return close_window(host, rest); }},
      {"memory", [&desktop](std::string_view rest) { return set_memory_use(desktop, rest); }},
  };
}

}  // namespace tavrelo::app
