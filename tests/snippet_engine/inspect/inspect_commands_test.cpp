#include "commands/system/inspect_commands.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "snippet_engine/inspect/support/test_tls.h"
#include "snippet_engine/inspect/picker/picker_script.h"
#include "support/temp_dir.h"

namespace tavrelo::commands {
namespace {

// Records what the commands ask of the desktop; failures can be switched on per operation.
class FakeDesktop : public InspectDesktop {
 public:
  Status create_picker_window(const std::string& url, std::string_view init_script) override {
    calls.push_back("create " + url);
    script_size = init_script.size();
    if (fail_create) return Error("window builder refused");
    picker_url = url;
    return {};
  }
  Status destroy_window(std::string_view label) override {
    calls.push_back("destroy " + std::string(label));
    if (label == "inspect-picker") picker_url.reset();
    return Error("destroy failures are ignored");
  }
  Status focus_window(std::string_view label) override {
    calls.push_back("focus " + std::string(label));
    return Error("focus failures are ignored");
  }
  Status emit_to_all(std::string_view event, const Json& payload) override {
    calls.push_back("emit " + std::string(event) + " " + payload.dump());
    if (fail_emit) return Error("event loop gone");
    return {};
  }
  std::optional<std::string> foreground_browser_url() override { return browser_url; }
  std::optional<std::string> clipboard_text() override { return clipboard; }

  std::vector<std::string> calls;
  std::optional<std::string> picker_url;
  std::size_t script_size = 0;
  bool fail_create = false;
  bool fail_emit = false;
  std::optional<std::string> browser_url;
  std::optional<std::string> clipboard;
};

class InspectCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto report = database::initialize_storage(temp_ / "data");
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
    register_inspect_commands(registry_, {desktop_, {}});
  }
  void TearDown() override {
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
  }

  Result<Json> call(std::string_view name, Json args = Json::object()) {
    const RegisteredCommand* command = registry_.find(name);
    EXPECT_TRUE(command != nullptr && command->handler) << name;
    return command->handler(CommandCall{"main", Args(std::string(name), Payload(std::move(args)))});
  }
  std::string error_of(std::string_view name, Json args) {
    auto result = call(name, std::move(args));
    return result.ok() ? "<ok: " + result->dump() + ">" : result.error_text();
  }
  Json settings() { return *call("get_inspect_settings"); }
  std::optional<std::string> stored(std::string_view key) { return *database::read_preference(key); }

  tavrelo::testing::TempDir temp_;
  CommandRegistry registry_;
  std::shared_ptr<FakeDesktop> desktop_ = std::make_shared<FakeDesktop>();
};

TEST_F(InspectCommandsTest, SwitchesStoreTrueOrFalseAndOnlyTrueCountsAsOn) {
  EXPECT_EQ(*call("is_inspect_enabled"), Json(false));
  ASSERT_TRUE(call("set_inspect_enabled", {{"enabled", true}}).ok());
  ASSERT_TRUE(call("set_inspect_cookie_consent", {{"consented", false}}).ok());
  EXPECT_EQ(stored("inspect_enabled"), "true");
  EXPECT_EQ(stored("inspect_cookie_consent"), "false");
  EXPECT_EQ(settings().dump(),
            R"({"website_inspector_enabled":true,"cookie_consent_granted":false,"domain_selectors":{}})");
  ASSERT_TRUE(database::write_preference("inspect_enabled", "TRUE").ok());
  EXPECT_EQ(*call("is_inspect_enabled"), Json(false));
  EXPECT_NE(error_of("set_inspect_enabled", {{"enabled", "yes"}}).find("invalid args `enabled`"),
            std::string::npos);
}

TEST_F(InspectCommandsTest, DomainSelectorEditsAndTheirErrors) {
  EXPECT_EQ(error_of("set_inspect_domain_selector", {{"domain", ""}, {"selector", "h1"}}),
            "Domain cannot be empty");
  EXPECT_EQ(error_of("set_inspect_domain_selector", {{"domain", "a.com"}, {"selector", ""}}),
            "Selector cannot be empty");
  ASSERT_TRUE(call("set_inspect_domain_selector", {{"domain", " "}, {"selector", "p"}}).ok());
  ASSERT_TRUE(call("set_inspect_domain_selector", {{"domain", "shop.com"}, {"selector", ".price"}}).ok());
  ASSERT_TRUE(call("set_inspect_domain_selector", {{"domain", "shop.com"}, {"selector", "#total"}}).ok());
  EXPECT_EQ(settings()["domain_selectors"], Json({{" ", "p"}, {"shop.com", "#total"}}));

  ASSERT_TRUE(call("remove_inspect_domain_selector", {{"domain", "absent.com"}}).ok());
  ASSERT_TRUE(call("remove_inspect_domain_selector", {{"domain", " "}}).ok());
  EXPECT_EQ(settings()["domain_selectors"], Json({{"shop.com", "#total"}}));
}

TEST_F(InspectCommandsTest, ReplacingTheWholeMapChecksEveryEntryFirst) {
  ASSERT_TRUE(call("set_inspect_domain_selector", {{"domain", "keep.com"}, {"selector", "h1"}}).ok());
  EXPECT_EQ(error_of("set_inspect_domain_selectors", {{"selectors", {{"a.com", "p"}, {"b.com", ""}}}}),
            "Selector for domain 'b.com' cannot be empty");
  EXPECT_EQ(error_of("set_inspect_domain_selectors", {{"selectors", {{"", "p"}}}}), "Domain cannot be empty");
  EXPECT_NE(error_of("set_inspect_domain_selectors", {{"selectors", {{"a.com", 5}}}})
                .find("invalid args `selectors`"),
            std::string::npos);
  EXPECT_EQ(settings()["domain_selectors"], Json({{"keep.com", "h1"}}));

  ASSERT_TRUE(call("set_inspect_domain_selectors", {{"selectors", {{"x.com", "main"}}}}).ok());
  EXPECT_EQ(settings()["domain_selectors"], Json({{"x.com", "main"}}));
  ASSERT_TRUE(call("set_inspect_domain_selectors", {{"selectors", Json::object()}}).ok());
  EXPECT_EQ(stored("inspect_domain_selectors"), "{}");
}

TEST_F(InspectCommandsTest, UnusableStoredMapReadsEmptyAndIsOverwritten) {
  for (const char* bad : {"not json", "[1,2]", R"({"a.com": 5})", ""}) {
    ASSERT_TRUE(database::write_preference("inspect_domain_selectors", bad).ok());
    EXPECT_EQ(settings()["domain_selectors"], Json::object()) << bad;
  }
  ASSERT_TRUE(database::write_preference("inspect_domain_selectors", "not json").ok());
  ASSERT_TRUE(call("set_inspect_domain_selector", {{"domain", "a.com"}, {"selector", "h1"}}).ok());
  EXPECT_EQ(stored("inspect_domain_selectors"), R"({"a.com":"h1"})");
}

TEST_F(InspectCommandsTest, PreviewRefusesBadSelectorsAndShowsFetchErrors) {
  EXPECT_EQ(error_of("preview_inspect_content", {{"url", "https://a.com"}, {"selector", "  "}}),
            "CSS selector cannot be empty");
  EXPECT_EQ(error_of("preview_inspect_content", {{"url", "https://a.com"}, {"selector", "a}"}}),
            "CSS selector cannot contain '}'");
  EXPECT_EQ(error_of("preview_inspect_content", {{"url", "http://a.com"}, {"selector", "h1"}}),
            "[Inspect: HTTPS required]");
  EXPECT_EQ(error_of("preview_inspect_content", {{"url", " https://127.0.0.1/ "}, {"selector", "h1"}}),
            "[Inspect: URL blocked]");
}

TEST_F(InspectCommandsTest, PreviewExtractsFromAFetchedPageInAnyDialect) {
  auto tls = inspect::tests::make_test_tls({"news.test"}, temp_ / "ca.pem");
  httplib::SSLServer server(tls.server_certificate.get(), tls.server_key.get());
  server.Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<h1> Title </h1><p class='a'>first</p>", "text/html");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  CommandRegistry registry;
  inspect::FetchOptions fetch;
  fetch.unchecked_test_hosts = {{"news.test", "127.0.0.1"}};
  fetch.ca_file = tls.ca_file.string();
  register_inspect_commands(registry, {desktop_, fetch});
  const auto preview = [&](const std::string& selector) {
    const Json args = {{"url", "https://news.test:" + std::to_string(port) + "/"}, {"selector", selector}};
    return registry.find("preview_inspect_content")
        ->handler(CommandCall{"main", Args("preview_inspect_content", args)});
  };
  const auto found = preview("$('h1')");
  const auto invalid = preview("p:hover");
  const auto missing = preview("//table");
  server.stop();
  thread.join();

  ASSERT_TRUE(found.ok()) << found.error_text();
  EXPECT_EQ(found->dump(), R"({"content":"Title"})");
  EXPECT_EQ(invalid.error_text(), "[Inspect: Invalid CSS selector]  (unsupported pseudo-class: ':hover')");
  EXPECT_EQ(missing.error_text(), "[Inspect: No matching element found]");
}

TEST_F(InspectCommandsTest, OpeningThePickerForcesHttpsAndReplacesAnOpenPicker) {
  EXPECT_EQ(error_of("open_visual_inspect_picker", {{"url", "   "}}), "URL cannot be empty");
  EXPECT_EQ(error_of("open_visual_inspect_picker", {{"url", "example page"}}).rfind("Invalid URL: ", 0), 0u);
  EXPECT_TRUE(desktop_->calls.empty());

  ASSERT_TRUE(call("open_visual_inspect_picker", {{"url", "http://host/x"}}).ok());
  ASSERT_TRUE(call("open_visual_inspect_picker", {{"url", " shop.example/y "}}).ok());
  EXPECT_EQ(desktop_->calls,
            (std::vector<std::string>{"destroy inspect-picker", "create https://host/x",
                                      "destroy inspect-picker", "create https://shop.example/y"}));
  EXPECT_EQ(desktop_->picker_url, "https://shop.example/y");
  EXPECT_EQ(desktop_->script_size, inspect::picker_script().size());

  desktop_->fail_create = true;
  EXPECT_EQ(error_of("open_visual_inspect_picker", {{"url", "https://host"}}),
            "Failed to open visual picker window: window builder refused");
}

TEST_F(InspectCommandsTest, SubmittingEmitsTheSelectionThenClosesThePicker) {
  ASSERT_TRUE(call("submit_visual_inspect_selection",
                   {{"url", "https://a.com/"}, {"selector", "h1"}, {"content", "T"}})
                  .ok());
  EXPECT_EQ(
      desktop_->calls,
      (std::vector<std::string>{
          R"(emit tavrelo:inspect-element-selected {"url":"https://a.com/","selector":"h1","content":"T"})",
          "destroy inspect-picker", "focus main"}));

  desktop_->calls.clear();
  desktop_->fail_emit = true;
  EXPECT_EQ(error_of("submit_visual_inspect_selection", {{"url", "u"}, {"selector", "s"}, {"content", "c"}}),
            "Failed to emit selection event: event loop gone");
  EXPECT_EQ(desktop_->calls.size(), 1u);  // nothing closed after a failed emit

  desktop_->calls.clear();
  ASSERT_TRUE(call("close_visual_inspect_picker").ok());
  EXPECT_EQ(desktop_->calls, (std::vector<std::string>{"destroy inspect-picker", "focus main"}));
}

TEST_F(InspectCommandsTest, PickerEndpointAcceptsOnlyAValidatedSelection) {
  const std::pair<Json, std::string> refused[] = {
      {Json::array(), "Invalid selection: expected an object"},
      {{{"url", "https://a.com"}, {"selector", 1}, {"content", ""}},
       "Invalid selection: 'selector' must be a text"},
      {{{"url", "https://a.com"}, {"selector", "p}"}, {"content", ""}},
       "Invalid selection: URL and selector cannot contain '}', '#{' or NUL"},
      {{{"url", "https://a.com/#{x"}, {"selector", "p"}, {"content", ""}},
       "Invalid selection: URL and selector cannot contain '}', '#{' or NUL"},
      {{{"url", "https://a.com"}, {"selector", std::string("p\0", 2)}, {"content", ""}},
       "Invalid selection: URL and selector cannot contain '}', '#{' or NUL"},
      {{{"url", "javascript:alert(1)"}, {"selector", "p"}, {"content", ""}},
       "Invalid selection: URL must be http(s)"},
      {{{"url", "https://a.com"}, {"selector", " "}, {"content", ""}}, "Invalid selection: empty selector"},
  };
  for (const auto& [payload, error] : refused) {
    SCOPED_TRACE(payload.dump());
    const Status status = submit_picker_selection(*desktop_, payload);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error_text(), error);
  }
  EXPECT_TRUE(desktop_->calls.empty());
  EXPECT_EQ(
      submit_picker_selection(*desktop_, {{"url", "https://exa mple"}, {"selector", "p"}, {"content", ""}})
          .error_text()
          .rfind("Invalid selection: ", 0),
      0u);

  const Json accepted = {{"url", "https://a.com/p"}, {"selector", "h1"}, {"content", std::string("a\0b", 3)}};
  ASSERT_TRUE(submit_picker_selection(*desktop_, accepted).ok());
  EXPECT_EQ(
      desktop_->calls.front(),
      R"(emit tavrelo:inspect-element-selected {"url":"https://a.com/p","selector":"h1","content":"ab"})");
}

TEST_F(InspectCommandsTest, ActiveBrowserUrlPrefersTheBrowserThenAnAddressOnTheClipboard) {
  desktop_->clipboard = "  https://host/a  ";
  EXPECT_EQ(*call("get_active_browser_url"), Json("https://host/a"));
  desktop_->browser_url = "https://front.example/";
  EXPECT_EQ(*call("get_active_browser_url"), Json("https://front.example/"));
  desktop_->browser_url.reset();
  desktop_->clipboard = "hello";
  EXPECT_EQ(*call("get_active_browser_url"), Json(""));
  desktop_->clipboard = "file:///tmp/x.html";
  EXPECT_EQ(*call("get_active_browser_url"), Json("file:///tmp/x.html"));
}

}  // namespace
}  // namespace tavrelo::commands
