#include "commands/windows/eviction_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/router/router.h"
#include "popups/support/eviction_fixture.h"
#include "popups/diagnostics.h"
#include "popups/overlay_windows.h"
#include "services/magic_menu/window_services.h"
#include "support/sim_platform.h"

namespace tavrelo::magic_menu::tests {
namespace {

const Json kSafe = {{"generation", 0}, {"revision", 1},    {"initialized", true}, {"dirty", false},
                    {"busy", false},   {"pending", false}, {"safeToEvict", true}};

Json with(Json report, const std::string& key, Json value) {
  report[key] = std::move(value);
  return report;
}

Json ack(bool accepted, bool stale_generation) {
  return {{"accepted", accepted}, {"staleGeneration", stale_generation}};
}

// The commands as the pages call them, through the router, against the fixture's windows once
// they are installed as the window services.
class EvictionCommandsTest : public EvictionFixture {
 protected:
  EvictionCommandsTest() {
    auto registry = std::make_shared<commands::CommandRegistry>();
    commands::register_eviction_commands(*registry);
    router_ = std::make_unique<commands::Router>(registry, runtime_);
  }
  ~EvictionCommandsTest() override { set_window_services(nullptr); }

  void install_services() {
    platform_ = tavrelo::testing::make_sim_platform(temp_, clock_);
    ASSERT_TRUE(platform_);
    overlays_ = std::make_unique<OverlayWindows>(windows_, *platform_, eviction_, clock_);
    insertions_ = std::make_unique<MenuInsertions>(InsertionServices{}, runtime_);
    set_window_services(std::make_shared<WindowServices>(
        WindowServices{windows_, eviction_, safety_, *overlays_, *insertions_, *platform_}));
  }

  Result<Json> call(const std::string& label, const std::string& command, Json args = Json::object()) {
    return router_->invoke_and_wait({label, command, std::move(args)});
  }

  std::unique_ptr<platform::Platform> platform_;
  std::unique_ptr<OverlayWindows> overlays_;
  std::unique_ptr<MenuInsertions> insertions_;  // these commands insert nothing
  std::unique_ptr<commands::Router> router_;
};

TEST_F(EvictionCommandsTest, WithoutWindowsTheReportsAreRefused) {
  for (const auto& [command, args] : {std::pair{"report_eviction_safety", kSafe},
                                      std::pair{"eviction_safety_generation", Json::object()}}) {
    auto answer = call("main", command, args);
    ASSERT_FALSE(answer.ok()) << command;
    EXPECT_EQ(answer.error_text(), "Windows are not available");
  }
  EXPECT_EQ(call("main", "get_magic_menu_diagnostics").value_or("error"), "");
}

TEST_F(EvictionCommandsTest, ReportsSpeakForTheCallingWindowOnly) {
  install_services();
  create_hidden("main");
  EXPECT_EQ(*call("main", "eviction_safety_generation"), Json(0));
  EXPECT_EQ(*call("magic-menu", "report_eviction_safety", kSafe), ack(false, false));
  EXPECT_EQ(*call("main", "report_eviction_safety", kSafe), ack(true, false));
  EXPECT_TRUE(eviction_.is_pending("main"));  // hidden and safe
  EXPECT_FALSE(eviction_.is_safe_to_evict("ai-creator-menu"));
  EXPECT_EQ(*call("main", "report_eviction_safety", kSafe), ack(false, false));
  EXPECT_EQ(*call("main", "report_eviction_safety", with(kSafe, "generation", 1)), ack(false, true));

  safety_.bump_generation("main");
  EXPECT_EQ(*call("main", "eviction_safety_generation"), Json(1));
  EXPECT_EQ(*call("ai-creator-menu", "eviction_safety_generation"), Json(0));
  EXPECT_EQ(*call("tasks-menu", "eviction_safety_generation"), Json(0));
}

TEST_F(EvictionCommandsTest, APageReloadedInItsLivingWindowIsHeardFromRevisionOne) {
  install_services();
  create_hidden("main");
  EXPECT_EQ(*call("main", "report_eviction_safety", with(kSafe, "revision", 30)), ack(true, false));
  EXPECT_EQ(*call("main", "eviction_safety_generation"), Json(0));  // the new page starts here
  const Json dirty = with(kSafe, "dirty", true);
  EXPECT_EQ(*call("main", "report_eviction_safety", dirty), ack(true, false));
  EXPECT_FALSE(eviction_.is_pending("main"));
  EXPECT_EQ(perf_lines().back(), "[PERF] eviction_cancelled label=main reason=state-unsafe");
}

TEST_F(EvictionCommandsTest, IllTypedArgumentsGetTheRoutersText) {
  install_services();
  const std::string prefix = "invalid args `";
  const std::pair<Json, std::string> cases[] = {
      {with(kSafe, "generation", -1),
       "generation` for command `report_eviction_safety`: invalid value: integer `-1`, expected u64"},
      {with(kSafe, "revision", 1.5),
       "revision` for command `report_eviction_safety`: invalid type: floating point `1.5`, expected u64"},
      {with(kSafe, "dirty", "no"),
       "dirty` for command `report_eviction_safety`: invalid type: string \"no\", "
       "expected a boolean"},
      {with(kSafe, "busy", 0),
       "busy` for command `report_eviction_safety`: invalid type: integer `0`, expected a "
       "boolean"},
      {[] {
         Json report = kSafe;
         report.erase("safeToEvict");
         return report;
       }(),
       "safeToEvict` for command `report_eviction_safety`: command report_eviction_safety missing required "
       "key "
       "safeToEvict"},
  };
  for (const auto& [args, text] : cases) {
    auto answer = call("main", "report_eviction_safety", args);
    ASSERT_FALSE(answer.ok()) << text;
    EXPECT_EQ(answer.error_text(), prefix + text);
  }
  EXPECT_FALSE(safety_.is_safe("main"));

  auto tail = call("main", "get_magic_menu_diagnostics", {{"maxLines", "2"}});
  ASSERT_FALSE(tail.ok());
  EXPECT_EQ(tail.error_text(),
            "invalid args `maxLines` for command `get_magic_menu_diagnostics`: invalid type: "
            "string \"2\", expected u64");
}

TEST_F(EvictionCommandsTest, TheDiagnosticsTailComesFromTheDataFolder) {
  for (int i = 1; i <= 3; ++i) write_magic_menu_diagnostic("overlay", "step " + std::to_string(i));
  auto two = call("main", "get_magic_menu_diagnostics", {{"maxLines", 2}});
  ASSERT_TRUE(two.ok()) << two.error_text();
  const std::string text = two->get<std::string>();
  EXPECT_EQ(text.find("step 1"), std::string::npos);
  EXPECT_NE(text.find("] [overlay] step 2\n["), std::string::npos);
  EXPECT_TRUE(text.ends_with("] [overlay] step 3"));
  EXPECT_EQ(*call("main", "get_magic_menu_diagnostics", {{"maxLines", nullptr}}),
            *call("main", "get_magic_menu_diagnostics", {{"maxLines", 200}}));
}

}  // namespace
}  // namespace tavrelo::magic_menu::tests
