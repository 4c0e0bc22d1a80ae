#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "webui/capabilities.h"

namespace tavrelo::webui {
namespace {

struct Call {
  std::string_view label;
  std::optional<std::string_view> remote;  // none: the application's own pages
  std::string_view command;
  bool allowed;
};

PageOrigin origin_of(const Call& call) {
  return call.remote ? PageOrigin::remote(*call.remote) : PageOrigin::own_pages();
}

class FrameworkCommandCheck : public ::testing::TestWithParam<Call> {};

TEST_P(FrameworkCommandCheck, GrantsExactlyTheTable) {
  const Call& call = GetParam();
  Result<Grant> grant = check_framework_command(call.label, origin_of(call), call.command);
  EXPECT_EQ(grant.ok(), call.allowed) << call.label << " " << call.command;
  if (!grant.ok()) {
    EXPECT_EQ(grant.error_text(), "Command " + std::string(call.command) + " not allowed by ACL");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameworkCommandCheck,
    ::testing::Values(
        Call{"ghost-text-overlay", std::nullopt, "plugin:event|listen", true},
        Call{"input-modal", std::nullopt, "plugin:event|listen", true},
        Call{"main", std::nullopt, "plugin:window|destroy", false},
        Call{"inspect-picker", std::nullopt, "plugin:window|destroy", true},
        Call{"inspect-picker", "https://example.com/page", "plugin:event|listen", true},
        Call{"inspect-picker", "https://example.com/page", "plugin:window|close", true},
        Call{"inspect-picker", "https://example.com/page", "plugin:window|destroy", true},
        Call{"inspect-picker", "https://example.com/page", "plugin:dialog|open", false},
        Call{"inspect-picker", "https://example.com/page", "plugin:fs|read_file", false},
        Call{"inspect-picker", "https://example.com/page", "plugin:opener|open_url", false},
        Call{"inspect-picker", "ftp://example.com/", "plugin:event|listen", false},
        Call{"main", "https://example.com/", "plugin:event|listen", false},
        Call{"main", std::nullopt, "plugin:notification|request_permission", false},
        Call{"inspect-picker", std::nullopt, "plugin:notification|notify", false},
        Call{"main", std::nullopt, "plugin:window|unminimize", false},
        Call{"main", std::nullopt, "plugin:window|set_always_on_top", false},
        Call{"main", std::nullopt, "plugin:opener|open_path", true},
        Call{"magic-menu", std::nullopt, "plugin:opener|open_path", false},
        Call{"inspect-picker", std::nullopt, "plugin:opener|open_path", false},
        Call{"main", "https://example.com/", "plugin:opener|open_path", false},
        Call{"main", std::nullopt, "plugin:process|exit", false},
        Call{"main", std::nullopt, "plugin:process|restart", true},
        Call{"magic-menu", std::nullopt, "plugin:window|hide", true},
        Call{"unknown-window", std::nullopt, "plugin:event|listen", false},
        Call{"main", std::nullopt, "get_preference", false},
        Call{"main", std::nullopt, "plugin:event", false}));

// What a page could take away from the desktop (files, addresses, dialogs that hand over files)
// is granted only to the windows whose pages use it.
INSTANTIATE_TEST_SUITE_P(
    ExfiltrationPaths, FrameworkCommandCheck,
    ::testing::Values(Call{"main", std::nullopt, "plugin:fs|write_text_file", true},
                      Call{"magic-menu", std::nullopt, "plugin:fs|write_text_file", false},
                      Call{"ai-chatbot", std::nullopt, "plugin:fs|write_text_file", false},
                      Call{"clipboard-menu", std::nullopt, "plugin:fs|write_text_file", false},
                      Call{"main", std::nullopt, "plugin:dialog|open", true},
                      Call{"main", std::nullopt, "plugin:dialog|save", true},
                      Call{"ai-chatbot", std::nullopt, "plugin:dialog|open", false},
                      Call{"floating-sidebar", std::nullopt, "plugin:dialog|save", false},
                      Call{"magic-menu", std::nullopt, "plugin:dialog|open", false},
                      Call{"ai-chatbot", std::nullopt, "plugin:dialog|message", true},
                      Call{"floating-sidebar", std::nullopt, "plugin:dialog|message", true},
                      Call{"tasks-menu", std::nullopt, "plugin:dialog|message", false},
                      Call{"main", std::nullopt, "plugin:opener|open_url", true},
                      Call{"ai-chatbot", std::nullopt, "plugin:opener|open_url", true},
                      Call{"floating-sidebar", std::nullopt, "plugin:opener|open_url", true},
                      Call{"magic-menu", std::nullopt, "plugin:opener|open_url", false},
                      Call{"clipboard-menu", std::nullopt, "plugin:opener|open_url", false},
                      Call{"input-modal", std::nullopt, "plugin:opener|open_url", false},
                      Call{"clipboard-menu", std::nullopt, "plugin:opener|reveal_item_in_dir", false},
                      Call{"main", std::nullopt, "plugin:fs|read_file", true},
                      Call{"ai-creator-menu", std::nullopt, "plugin:fs|read_file", true},
                      Call{"magic-menu", std::nullopt, "plugin:fs|read_file", false},
                      Call{"ai-chatbot", std::nullopt, "plugin:fs|read_text_file", false},
                      Call{"main", std::nullopt, "plugin:updater|download_and_install", true},
                      Call{"ghost-text-overlay", std::nullopt, "plugin:updater|download_and_install", false},
                      Call{"magic-menu", std::nullopt, "plugin:process|restart", false}));

TEST(FrameworkCommandScopes, ReadFileCarriesBothEntriesScopesAndThePluginScope) {
  Result<Grant> read = check_framework_command("main", PageOrigin::own_pages(), "plugin:fs|read_file");
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read->command_scopes.size(), 1u) << "the plain entry has no scope, the second has scope 2";
  auto allow = read->command_scopes[0].allow;
  EXPECT_NE(std::find(allow.begin(), allow.end(), "**"), allow.end());
  ASSERT_TRUE(read->plugin_scope.has_value());
  EXPECT_EQ(read->plugin_scope->field, "path");

  // Writing reaches only the file the user has just chosen in a save dialog, never the
  // application's folder.
  Result<Grant> write = check_framework_command("main", PageOrigin::own_pages(), "plugin:fs|write_text_file");
  ASSERT_TRUE(write.ok());
  EXPECT_TRUE(write->command_scopes.empty());
}

TEST(FrameworkCommandScopes, OpenerAdmitsOnlyItsFourSchemes) {
  for (std::string_view url : {"mailto:a@example.com", "tel:+621234", "http://example.com", "https://example.com/x"}) {
    EXPECT_TRUE(opener_allows_url(url)) << url;
  }
  for (std::string_view url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "HTTPS://example.com"}) {
    EXPECT_FALSE(opener_allows_url(url)) << url;
  }
}

TEST(FrameworkCommandList, MainWindowListIsSortedAndLeavesOutPickerOnlyCommands) {
  std::vector<std::string> main = framework_commands_for("main");
  EXPECT_TRUE(std::is_sorted(main.begin(), main.end()));
  EXPECT_NE(std::find(main.begin(), main.end(), "plugin:updater|check"), main.end());
  EXPECT_EQ(std::find(main.begin(), main.end(), "plugin:window|destroy"), main.end());
  std::vector<std::string> picker = framework_commands_for("inspect-picker");
  EXPECT_NE(std::find(picker.begin(), picker.end(), "plugin:window|destroy"), picker.end());
  EXPECT_TRUE(framework_commands_for("nobody").empty());
}

TEST(WildcardMatch, StarsMatchAnyRun) {
  EXPECT_TRUE(wildcard_match("https://*", "https://"));
  EXPECT_TRUE(wildcard_match("https://*/*", "https://a.example/b/c"));
  EXPECT_TRUE(wildcard_match("**", ""));
  EXPECT_FALSE(wildcard_match("https://*/*", "https://a.example"));
  EXPECT_FALSE(wildcard_match("http://*", "https://a.example"));
}

}  // namespace
}  // namespace tavrelo::webui
