#include "commands/system/inspect_test_hosts.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "commands/system/inspect_commands.h"
#include "host/test_control/test_control.h"
#include "snippet_engine/inspect/support/tls_page_server.h"
#include "setup/startup/service_wiring.h"
#include "support/temp_dir.h"
#include "variable/template/template_services.h"

namespace tavrelo::commands {
namespace {

constexpr const char* kHost = "inspect.test";

// The test control of a program started with it, mapping hosts for the process-wide fetches,
// and an https page server on 127.0.0.1 whose certificate names `kHost`.
class MappedInspectHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new inspect::tests::TlsPageServer({kHost}, [](httplib::SSLServer& server) {
      server.Get("/order", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<p>Order</p><span id='total'>42.50</span>", "text/html");
      });
    });
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    host::TestControlTargets targets;
    targets.inspect_hosts = hosts_;
    control_ = std::make_unique<host::TestControl>(std::move(targets), "token");
    set_inspect_test_hosts(hosts_);
    register_inspect_commands(registry_, {});
  }
  void TearDown() override { set_inspect_test_hosts(nullptr); }

  Result<Json> map_host(Json arguments) { return control_->perform("map-inspect-host", arguments); }

  Json mapping(const std::string& address = "127.0.0.1") const {
    return {{"host", kHost}, {"address", address}, {"caFile", server_->ca_file()}};
  }

  Result<Json> preview(const std::string& url, const std::string& selector) {
    const Json args = {{"url", url}, {"selector", selector}};
    return registry_.find("preview_inspect_content")
        ->handler(CommandCall{"main", Args("preview_inspect_content", args)});
  }

  static std::string order_url() { return server_->origin(kHost) + "/order"; }

  static inline inspect::tests::TlsPageServer* server_ = nullptr;
  std::shared_ptr<InspectTestHosts> hosts_ = std::make_shared<InspectTestHosts>();
  std::unique_ptr<host::TestControl> control_;
  CommandRegistry registry_;
};

TEST_F(MappedInspectHost, PreviewReachesTheMappedHostOnlyOnceMapped) {
  EXPECT_EQ(preview(order_url(), "#total").error_text(), "[Inspect: Request failed]");

  ASSERT_TRUE(map_host(mapping()).ok());
  const auto found = preview(order_url(), "#total");
  ASSERT_TRUE(found.ok()) << found.error_text();
  EXPECT_EQ(*found, Json({{"content", "42.50"}}));
  // The loopback address itself stays blocked: only the mapped name passes.
  EXPECT_EQ(preview("https://127.0.0.1:" + std::to_string(server_->port()) + "/order", "#total").error_text(),
            "[Inspect: URL blocked]");
}

TEST_F(MappedInspectHost, ExpansionFetchesThroughTheSameMapping) {
  ASSERT_TRUE(map_host(mapping()).ok());
  variable::TemplateServices services;
  setup::connect_inspect_variables(services);
  const std::string variable = "#{inspect:" + order_url() + "|#total}";
  const auto replaced = services.resolve_inspect_variables(variable, "{}", false);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].outcome, "42.50");
}

TEST_F(MappedInspectHost, RefusesWhatIsNotALoopbackMapping) {
  tavrelo::testing::TempDir temp;
  struct Case {
    const char* name;
    Json arguments;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"private address", mapping("10.0.0.1"), "A mapped host's address lies in 127.0.0.0/8"},
      {"address with port", mapping("127.0.0.1:8443"), "A mapped host's address lies in 127.0.0.0/8"},
      {"name for address", mapping("localhost"), "A mapped host's address lies in 127.0.0.0/8"},
      {"upper-case host",
       {{"host", "Inspect.Test"}, {"address", "127.0.0.1"}, {"caFile", server_->ca_file()}},
       "A mapped host is a lower-case host name"},
      {"missing certificate file",
       {{"host", kHost}, {"address", "127.0.0.1"}, {"caFile", (temp / "none.pem").string()}},
       "No certificate file at " + (temp / "none.pem").string()},
      {"no address", {{"host", kHost}, {"caFile", server_->ca_file()}}, "Missing text argument address"},
  };
  for (const Case& c : cases) EXPECT_EQ(map_host(c.arguments).error_text(), c.error) << c.name;
  EXPECT_EQ(preview(order_url(), "#total").error_text(), "[Inspect: Request failed]");
}

TEST(InspectTestHostsReach, AControlWithoutTheFetcherRefusesToMap) {
  host::TestControl control(host::TestControlTargets{}, "token");
  EXPECT_EQ(control.perform("map-inspect-host", {{"host", kHost}, {"address", "127.0.0.1"}, {"caFile", "x"}})
                .error_text(),
            "No inspect fetcher is available");
}

}  // namespace
}  // namespace tavrelo::commands
