#include "setup/startup/template_wiring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "injection/text_injection.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "snippets/snippet_store.h"
#include "snippet_engine/types/snippet.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "variable/template/evaluator.h"
#include "variable/template/template_services.h"

namespace tavrelo::setup {
namespace {

// A started database and a simulated desktop, with the program's template services installed.
class TemplateWiringTest : public ::testing::Test {
 protected:
  TemplateWiringTest() {
    platform_ = tavrelo::testing::make_sim_platform(temp_, process_clock_handle());
    desktop_ = platform_->sim();
    install_template_services(platform_);
  }
  ~TemplateWiringTest() override {
    variable::clear_installed_template_services();
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
  }

  void start_storage() {
    auto report = database::initialize_storage(temp_ / "data");
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
  }

  void store(std::string keyword, std::string text, bool enabled = true) {
    auto snippet = snippets::new_snippet("n", std::move(keyword), std::move(text), "", std::nullopt);
    snippet.enabled = enabled;
    ASSERT_TRUE(services::insert_snippet(snippet).ok());
  }

  std::string evaluate(std::string_view text, variable::CaptureContext capture = {}) {
    auto result = variable::TemplateEvaluator().evaluate_variables(text, capture);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error_text());
    return result.ok() ? result->text : "";
  }

  std::string expand(std::string_view text) {
    auto result = variable::TemplateEvaluator().expand_snippet_text(text);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error_text());
    return result.ok() ? result->text : "";
  }

  platform::sim::AppInfo focus_app(std::optional<std::string> browser_address, bool own_process = false) {
    platform::sim::AppSetup setup;
    setup.exe_name = own_process ? "tavrelo.exe" : "browser.exe";
    setup.own_process = own_process;
    setup.browser_address = std::move(browser_address);
    return desktop_->create_app(std::move(setup));
  }

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<platform::Platform> platform_;
  platform::sim::SimDesktop* desktop_ = nullptr;
};

TEST_F(TemplateWiringTest, NestedSnippetsComeFromTheStoreByTheExactKeywordDisabledOnesToo) {
  EXPECT_EQ(evaluate("#{snippet:sig}"), "[Snippet not found: sig]");  // no database yet
  start_storage();
  store("sig", "Best, #{snippet:who}");
  store("who", "Ann", false);
  EXPECT_EQ(evaluate("#{snippet:sig}|#{snippet:Sig}|#{snippet: sig}"),
            "Best, Ann|[Snippet not found: Sig]|[Snippet not found:  sig]");
}

TEST_F(TemplateWiringTest, ExpansionReadsTheDesktopClipboardAndRetriesWhileAnotherProgramHoldsIt) {
  focus_app(std::nullopt);
  ASSERT_TRUE(desktop_->set_clipboard_text("copied").ok());
  EXPECT_EQ(expand("<#{clipboard}|#{selection}>"), "<copied|copied>");

  desktop_->lock_clipboard(clipboard::kClipboardReadAttempts - 1);
  EXPECT_EQ(expand("<#{clipboard}>"), "<copied>");

  desktop_->lock_clipboard(clipboard::kClipboardReadAttempts);
  EXPECT_EQ(expand("<#{clipboard}>"), "<>");
  EXPECT_EQ(expand("<#{clipboard}>"), "<copied>");  // the lock has run out
}

TEST_F(TemplateWiringTest, BrowserUrlIsTheForegroundBrowsersAddressOfAnotherProgram) {
  struct Case {
    std::optional<std::string> address;
    bool own_process;
    std::string expected;
  };
  const Case cases[] = {
      {"https://example.com/a", false, "https://example.com/a"},
      {"http://example.com", false, "http://example.com"},
      {"file:///C:/notes.html", false, "file:///C:/notes.html"},
      {"example.com/page", false, "https://example.com/page"},
      // No address of a foreign browser: the address on the clipboard, trimmed.
      {std::nullopt, false, "https://clip.test"},
      {"https://own.test", true, "https://clip.test"},
  };
  for (const auto& c : cases) {
    focus_app(c.address, c.own_process);
    variable::CaptureContext capture;
    capture.clipboard = "  https://clip.test \n";
    EXPECT_EQ(evaluate("#{browser_url}", capture), c.expected) << c.address.value_or("<none>");
  }
}

}  // namespace
}  // namespace tavrelo::setup
