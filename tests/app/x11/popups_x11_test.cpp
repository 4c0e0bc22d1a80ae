#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/x11/desktop_x11_fixture.h"
#include "app/x11/fixture_app_process.h"
#include "support/eventually.h"

// Every pop-up opened by its shortcut over a terminal the user types in comes up in front with the
// keyboard, under a window manager that may refuse a program's focus requests; again and again in
// one session, with all of them built by then.
namespace tavrelo::testing {
namespace {

using namespace std::chrono_literals;

struct Popup {
  const char* chord;  // as xdotool names it
  const char* title;
};

constexpr Popup kPopups[] = {
    {"ctrl+bracketleft", "Tavrelo Magic Menu"},
    {"ctrl+bracketright", "Tavrelo Clipboard Menu"},
    {"ctrl+shift+space", "AI Snippet Creator"},
    {"ctrl+shift+d", "Tavrelo Downloads"},
    {"ctrl+shift+m", "Tavrelo MFA"},
    {"alt+d", "Tavrelo Tasks"},
};
constexpr int kRounds = 3;

// The windows a root window property lists, in its order ("# 0x1, 0x2").
std::vector<unsigned long> root_windows(const std::string& property) {
  std::vector<unsigned long> windows;
  const std::optional<std::string> text = run_tool({"xprop", "-root", property});
  if (!text) return windows;
  static const std::regex id("0x[0-9a-fA-F]+");
  for (auto match = std::sregex_iterator(text->begin(), text->end(), id); match != std::sregex_iterator();
       ++match)
    windows.push_back(std::stoul(match->str(), nullptr, 16));
  return windows;
}

// The managed window with exactly this title.
std::optional<unsigned long> managed_window(const std::string& title,
                                            const std::vector<unsigned long>& managed) {
  const std::optional<std::string> found = run_tool({"xdotool", "search", "--name", "^" + title + "$"});
  if (!found) return std::nullopt;
  std::istringstream lines(*found);
  for (unsigned long window = 0; lines >> window;)
    if (std::find(managed.begin(), managed.end(), window) != managed.end()) return window;
  return std::nullopt;
}

// Active by the window manager's word, on top of the stack, and the keys go to it.
bool in_front_with_the_keys(const std::string& title) {
  const std::vector<unsigned long> stacking = root_windows("_NET_CLIENT_LIST_STACKING");
  const std::optional<unsigned long> popup = managed_window(title, stacking);
  const std::vector<unsigned long> active = root_windows("_NET_ACTIVE_WINDOW");
  return popup && !active.empty() && active.front() == *popup && stacking.back() == *popup &&
         keys_go_to(title);
}

bool gone_from_screen(const std::string& title) {
  return !managed_window(title, root_windows("_NET_CLIENT_LIST_STACKING"));
}

class PopupsX11 : public DesktopX11Test {
 protected:
  void SetUp() override { start_on_desktop(BoxKind::xterm, {}); }
};

TEST_F(PopupsX11, EachPopupComesUpInFrontWithTheKeysOverATerminalInUse) {
  for (int round = 1; round <= kRounds; ++round) {
    for (const Popup& popup : kPopups) {
      SCOPED_TRACE(std::string(popup.title) + ", round " + std::to_string(round));
      ASSERT_TRUE(app_->focus());
      typer_->type("echo typed", 20ms);
      press(popup.chord);
      // The first show builds the window and loads its page: slow on a loaded machine.
      EXPECT_TRUE(eventually([&] { return in_front_with_the_keys(popup.title); }, round == 1 ? 90s : 30s))
          << "in front instead: "
          << run_tool({"xdotool", "getactivewindow", "getwindowname"}).value_or("none");
      press(popup.chord);
      ASSERT_TRUE(eventually([&] { return gone_from_screen(popup.title); }, 30s)) << "it never went";
    }
  }
}

}  // namespace
}  // namespace tavrelo::testing
