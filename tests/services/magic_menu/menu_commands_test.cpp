#include "commands/windows/menu_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "popups/eviction_safety.h"
#include "services/magic_menu/window_services.h"
#include "popups/support/window_fixture.h"

namespace tavrelo::magic_menu {
namespace {

using commands::Args;
using commands::CommandCall;
using commands::CommandRegistry;
using commands::Payload;

const std::vector<std::string> kMenuCommandNames = {
    "show_magic_menu",     "show_ai_creator_menu", "show_mfa_menu",       "show_tasks_menu",
    "show_speech_overlay", "hide_magic_menu",      "hide_clipboard_menu", "hide_ai_creator_menu",
    "hide_mfa_menu",       "hide_tasks_menu",      "hide_speech_overlay",
};

class MenuCommandsTest : public tests::WindowFixture {
 protected:
  MenuCommandsTest() { commands::register_menu_commands(registry_); }
  ~MenuCommandsTest() override { set_window_services(nullptr); }

  void install() {
    set_window_services(std::make_shared<WindowServices>(
        WindowServices{windows_, eviction_, safety_, overlays_, insertions_, *platform_}));
  }

  Result<Json> invoke(const std::string& name) {
    const auto* command = registry_.find(name);
    if (!command || !command->handler) return Error("no handler for " + name);
    return command->handler(CommandCall{"magic-menu", Args(name, Payload(Json::object()))});
  }

  CommandRegistry registry_;
  EvictionSafety safety_;
  MenuInsertions insertions_{{}, runtime_};  // these commands insert nothing
};

TEST_F(MenuCommandsTest, WithoutWindowsEveryCommandSaysSo) {
  for (const std::string& name : kMenuCommandNames) {
    auto answer = invoke(name);
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_EQ(answer.error_text(), "Windows are not available") << name;
  }
}

TEST_F(MenuCommandsTest, EachShowCommandShowsItsWindowAndEachHideCommandHidesIt) {
  install();
  const struct {
    std::string show;
    std::string hide;
    std::string label;
  } rows[] = {
      {"show_magic_menu", "hide_magic_menu", "magic-menu"},
      {"show_ai_creator_menu", "hide_ai_creator_menu", "ai-creator-menu"},
      {"show_mfa_menu", "hide_mfa_menu", "mfa-menu"},
      {"show_tasks_menu", "hide_tasks_menu", "tasks-menu"},
      {"show_speech_overlay", "hide_speech_overlay", "speech-overlay"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    auto shown = invoke(row.show);
    ASSERT_TRUE(shown.ok()) << shown.error_text();
    EXPECT_EQ(*shown, Json(nullptr));
    EXPECT_TRUE(windows_.is_visible(row.label).value_or(false));
    EXPECT_EQ(windows_.focused_label(), row.label);
    EXPECT_EQ(overlay_diagnostics().back(),
              "show complete label=" + row.label + " created=true focused=true visible=true");

    auto hidden = invoke(row.hide);
    ASSERT_TRUE(hidden.ok()) << hidden.error_text();
    EXPECT_EQ(*hidden, Json(nullptr));
    EXPECT_FALSE(windows_.is_visible(row.label).value_or(true));
  }
}

TEST_F(MenuCommandsTest, HidingAMenuThatWasNeverBuiltAnswersNullAndWritesNothing) {
  install();
  for (const std::string name : {"hide_tasks_menu", "hide_clipboard_menu"}) {
    auto answer = invoke(name);
    ASSERT_TRUE(answer.ok()) << answer.error_text();
    EXPECT_EQ(*answer, Json(nullptr));
  }
  EXPECT_TRUE(windows_.labels().empty());
  EXPECT_EQ(overlay_diagnostics(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavrelo::magic_menu
