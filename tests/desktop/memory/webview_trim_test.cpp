#include "desktop/memory/webview_trim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim_fixture.h"

namespace tavrelo::memory {
namespace {

class WebviewTrimTest : public platform::tests::SimFixture {
 protected:
  platform::ProcessId own_pid() { return platform_->windows().current_process_id(); }

  // The number trimmed and what the trim logged (the logger is not published in tests, so the
  // lines go to standard error).
  std::pair<std::size_t, std::string> trim() {
    ::testing::internal::CaptureStderr();
    const std::size_t trimmed = trim_webview_working_sets(platform_->system(), own_pid());
    return {trimmed, ::testing::internal::GetCapturedStderr()};
  }
};

TEST_F(WebviewTrimTest, OnlyRendererChildrenOfThisProcessAreTrimmed) {
  const auto renderer = desktop_->add_process("msedgewebview2.exe", own_pid());
  const auto other_case = desktop_->add_process("WebView2Helper.EXE", own_pid());
  desktop_->add_process("msedgewebview2.exe", own_pid() + 1);  // another program's web view
  desktop_->add_process("helper.exe", own_pid());              // ours, but no renderer
  desktop_->add_process("msedgewebview2.exe", own_pid(), /*trim_refused=*/true);
  start_app("webview2-demo.exe");  // an application the user started: no parent here

  const auto [trimmed, logged] = trim();
  EXPECT_EQ(trimmed, 2u);
  EXPECT_EQ(desktop_->trimmed_processes(), (std::vector<platform::ProcessId>{renderer, other_case}));
  EXPECT_EQ(logged,
            "[INFO] [tavrelo_lib::setup::memory] [MEMORY] Trimmed working set of 2 WebView2 renderer "
            "process(es). Main process untouched.\n");
}

TEST_F(WebviewTrimTest, NothingTrimmedLogsAtDebug) {
  desktop_->add_process("msedgewebview2.exe", own_pid(), /*trim_refused=*/true);
  desktop_->add_process("webview2.exe", own_pid() + 1);
  const auto [trimmed, logged] = trim();
  EXPECT_EQ(trimmed, 0u);
  EXPECT_TRUE(desktop_->trimmed_processes().empty());
  EXPECT_EQ(logged,
            "[DEBUG] [tavrelo_lib::setup::memory] [MEMORY] No WebView2 renderer processes found to trim.\n");
}

TEST_F(WebviewTrimTest, TheSimRefusesToTrimThisProcessOrAnUnknownOne) {
  auto& system = platform_->system();
  const auto app = start_app("notepad.exe");
  EXPECT_FALSE(system.trim_working_set(own_pid()));
  EXPECT_FALSE(system.trim_working_set(9999));
  EXPECT_TRUE(system.trim_working_set(app.pid));
  EXPECT_EQ(desktop_->trimmed_processes(), (std::vector<platform::ProcessId>{app.pid}));
}

TEST(WebviewRendererName, ContainsWebview2InAnyCase) {
  for (const char* name : {"msedgewebview2.exe", "MSEdgeWebView2.exe", "webview2", "my-WEBVIEW2-host"})
    EXPECT_TRUE(is_webview_renderer_name(name)) << name;
  for (const char* name : {"", "webview.exe", "msedge.exe", "web view2.exe", "chromium"})
    EXPECT_FALSE(is_webview_renderer_name(name)) << name;
}

}  // namespace
}  // namespace tavrelo::memory
