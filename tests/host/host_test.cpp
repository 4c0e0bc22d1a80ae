#include "host/host.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <fstream>

#include "commands/router/registry.h"
#include "commands/router/router.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "queued_events.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "utils/threads/runtime.h"
#include "window_model/labels.h"

namespace tavrelo::host {
namespace {

using tests::drain;

// A host on a sim desktop and a manual clock, with an empty command registry.
class HostOnSimDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_ = tavrelo::testing::make_sim_platform(temp_, clock_);
    ASSERT_TRUE(platform_);
    router_ = std::make_unique<commands::Router>(std::make_shared<commands::CommandRegistry>(), runtime_);
  }

  void start_host(bool test_control) {
    HostOptions options;
    options.data_dir = temp_ / "data";
    options.test_control = test_control;
    options.manual_clock = clock_;
    options.clock = clock_;
    host_ = std::make_unique<Host>(std::move(options), *router_, platform_.get());
    Status started = host_->start();
    ASSERT_TRUE(started.ok()) << started.error_text();
  }

  httplib::Result control(std::string_view action, const Json& arguments, std::optional<std::string> token) {
    httplib::Client client("127.0.0.1", host_->port());
    client.set_tcp_nodelay(true);
    httplib::Headers headers;
    if (token) headers.emplace("X-Tavrelo-Test-Control", *token);
    return client.Post(("/__test/" + std::string(action)).c_str(), headers, arguments.dump(),
                       "application/json");
  }

  Json control_ok(std::string_view action, const Json& arguments = Json::object()) {
    auto reply = control(action, arguments, host_->test_control_token());
    EXPECT_TRUE(reply) << action;
    if (!reply) return nullptr;
    EXPECT_EQ(reply->status, 200) << action << ": " << reply->body;
    return Json::parse(reply->body, nullptr, false);
  }

  ::tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<platform::Platform> platform_;
  runtime::Runtime runtime_{1, 1};
  std::unique_ptr<commands::Router> router_;
  std::unique_ptr<Host> host_;
};

TEST_F(HostOnSimDesktop, WindowFocusReachesThePageAndDestructionEndsItsStreams) {
  start_host(false);
  WindowOptions main;
  main.label = "main";
  main.visible = false;
  ASSERT_TRUE(host_->windows().create(main).ok());
  auto stream = host_->events().subscribe("main");

  ASSERT_TRUE(host_->windows().show("main").ok());
  ASSERT_TRUE(host_->windows().set_focus("main").ok());
  host_->windows().clear_focus();
  EXPECT_EQ(drain(*stream),
            (std::vector<PageEvent>{{"tavrelo://focus-changed", {{"label", "main"}, {"focused", true}}},
                                    {"tavrelo://focus-changed", {{"label", "main"}, {"focused", false}}}}));

  ASSERT_TRUE(host_->windows().destroy("main").ok());
  EXPECT_TRUE(stream->closed());
}

TEST_F(HostOnSimDesktop, WindowUrlLoadsTheBootDocumentWithTheWindowsIdentity) {
  start_host(false);
  WindowOptions menu;
  menu.label = "magic-menu";
  ASSERT_TRUE(host_->windows().create(menu).ok());
  auto url = host_->window_url("magic-menu");
  ASSERT_TRUE(url.ok());
  std::string origin = "http://127.0.0.1:" + std::to_string(host_->port());
  std::string token = *host_->windows().token_of("magic-menu");
  EXPECT_EQ(*url, origin + "/?window=magic-menu&wt=" + token);

  httplib::Client client(origin);
  auto page = client.Get(url->substr(origin.size()).c_str());
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("content=\"" + token + "\""), std::string::npos);
  EXPECT_FALSE(host_->window_url("main").ok());
}

TEST_F(HostOnSimDesktop, TestControlTypesIntoASimAppAndReadsItBack) {
  start_host(true);
  Json app = control_ok("create-app", {{"exe", "notepad.exe"}, {"title", "Notes"}});
  EXPECT_TRUE(app.contains("window"));
  control_ok("type", {{"text", "hello world"}});
  control_ok("key", {{"chord", "backspace"}, {"times", 5}});
  control_ok("settle");
  Json text = control_ok("app-text", {{"exe", "notepad.exe"}});
  EXPECT_EQ(text["text"], "hello ");
  EXPECT_EQ(control_ok("app-text")["text"], "hello ") << "the focused application by default";
}

TEST_F(HostOnSimDesktop, TestControlStartsABrowserShowingItsAddressAndDocument) {
  start_host(true);
  const Json app = control_ok("create-app", {{"exe", "chrome.exe"},
                                             {"browser_address", "example.org/a"},
                                             {"document_value", "https://example.org/a?b"}});
  const auto shown = platform_->automation().browser_address(app["window"].get<platform::WindowHandle>());
  EXPECT_EQ(shown.address_bar, "example.org/a");
  EXPECT_EQ(shown.document_value, "https://example.org/a?b");
  auto refused =
      control("create-app", {{"exe", "chrome.exe"}, {"document_value", 7}}, host_->test_control_token());
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->status, 200);
}

TEST_F(HostOnSimDesktop, TestControlSetsTheClipboardPressesShortcutsAndAdvancesTheClock) {
  start_host(true);
  control_ok("set-clipboard", {{"text", "copied elsewhere"}});
  EXPECT_EQ(control_ok("clipboard")["text"], "copied elsewhere");

  int presses = 0;
  ASSERT_TRUE(host_->shortcuts()
                  .register_text("Ctrl+[",
                                 [&](const ShortcutEvent& event) {
                                   if (event.state == ShortcutState::pressed) ++presses;
                                 })
                  .ok());
  EXPECT_EQ(control_ok("press-shortcut", {{"shortcut", "ctrl+bracketleft"}})["delivered"], true);
  EXPECT_EQ(control_ok("press-shortcut", {{"shortcut", "Ctrl+]"}})["delivered"], false);
  EXPECT_EQ(presses, 1);

  auto before = clock_->steady_now();
  control_ok("advance-clock", {{"ms", 300000}});
  EXPECT_EQ(clock_->steady_now() - before, std::chrono::seconds(300));
}

TEST_F(HostOnSimDesktop, TestControlOpensFocusesAndDropsFilesOnWindows) {
  start_host(true);
  Json opened = control_ok("open-window", {{"label", "magic-menu"}});
  std::string token = *host_->windows().token_of("magic-menu");
  EXPECT_EQ(opened["path"], "/?window=magic-menu&wt=" + token);
  EXPECT_EQ(control_ok("open-window", {{"label", "magic-menu"}}), opened) << "an open window is kept";
  auto state = host_->windows().state("magic-menu");
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->visible);
  EXPECT_FALSE(state->focused);

  auto stream = host_->events().subscribe("magic-menu");
  control_ok("focus-window", {{"label", "magic-menu"}});
  control_ok("drop-files",
             {{"label", "magic-menu"}, {"paths", {"/home/u/Downloads/a.pdf"}}, {"x", 40}, {"y", 12}});
  Json position{{"x", 40}, {"y", 12}};
  Json paths = Json::array({"/home/u/Downloads/a.pdf"});
  auto drag = [&](std::string_view type, const Json& dropped) {
    return PageEvent{"tavrelo://drag-drop",
                     {{"label", "magic-menu"}, {"type", type}, {"paths", dropped}, {"position", position}}};
  };
  EXPECT_EQ(drain(*stream),
            (std::vector<PageEvent>{{"tavrelo://focus-changed", {{"label", "magic-menu"}, {"focused", true}}},
                                    drag("enter", paths),
                                    drag("over", Json::array()),
                                    drag("drop", paths)}));

  auto missing = control("drop-files", {{"label", "main"}, {"paths", {"/x"}}}, host_->test_control_token());
  ASSERT_TRUE(missing);
  EXPECT_EQ(Json::parse(missing->body), Json("Window not found: main"));
  auto bad = control("drop-files", {{"label", "magic-menu"}, {"paths", {1}}}, host_->test_control_token());
  ASSERT_TRUE(bad);
  EXPECT_EQ(Json::parse(bad->body), Json("Missing list of text paths"));
  auto invalid = control("open-window", {{"label", "a b"}}, host_->test_control_token());
  ASSERT_TRUE(invalid);
  EXPECT_EQ(Json::parse(invalid->body), Json("Invalid window label: a b"));
}

TEST_F(HostOnSimDesktop, TestControlMovesWindowsAndTheDesktopCursor) {
  start_host(true);
  control_ok("open-window", {{"label", "main"}});
  control_ok("move-window", {{"label", "main"}, {"x", -8}, {"y", 1200}});
  EXPECT_EQ(*host_->windows().outer_position("main"), (PhysicalPosition{-8, 1200}));
  control_ok("cursor", {{"x", 1925}, {"y", 5}});
  EXPECT_EQ(platform_->screens().cursor_position(), (platform::Point{1925, 5}));

  struct Refusal {
    std::string action;
    Json arguments;
    std::string error;
  };
  const Refusal refusals[] = {
      {"move-window", {{"label", "missing"}, {"x", 0}, {"y", 0}}, "Window not found: missing"},
      {"move-window", {{"label", "main"}, {"x", 1.5}, {"y", 0}}, "Missing integer argument x"},
      {"cursor", {{"x", 0}}, "Missing integer argument y"},
      {"cursor", {{"x", 4294967296}, {"y", 0}}, "x is out of range"},
  };
  for (const Refusal& refusal : refusals) {
    auto reply = control(refusal.action, refusal.arguments, host_->test_control_token());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400) << refusal.action;
    EXPECT_EQ(Json::parse(reply->body), Json(refusal.error)) << refusal.arguments.dump();
  }
  EXPECT_EQ(platform_->screens().cursor_position(), (platform::Point{1925, 5})) << "a refused move leaves it";
}

TEST_F(HostOnSimDesktop, TestControlErrorsAreReportedAsText) {
  start_host(true);
  auto reply = control("focus-app", {{"exe", "missing.exe"}}, host_->test_control_token());
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 400);
  EXPECT_EQ(Json::parse(reply->body), Json("No application missing.exe"));
  reply = control("explode", Json::object(), host_->test_control_token());
  ASSERT_TRUE(reply);
  EXPECT_EQ(Json::parse(reply->body), Json("Unknown test-control action explode"));
}

TEST_F(HostOnSimDesktop, TestControlRefusesRequestsWithoutItsToken) {
  start_host(true);
  std::string window_token;
  WindowOptions main;
  main.label = "main";
  ASSERT_TRUE(host_->windows().create(main).ok());
  window_token = *host_->windows().token_of("main");

  for (std::optional<std::string> token :
       {std::optional<std::string>{}, std::optional<std::string>{window_token},
        std::optional<std::string>{std::string(64, 'f')}}) {
    auto reply = control("create-app", {{"exe", "intruder.exe"}}, token);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 401);
    EXPECT_EQ(Json::parse(reply->body), Json("Missing or invalid test-control token"));
  }
  EXPECT_FALSE(platform_->sim()->find_app("intruder.exe")) << "a refused request reached the desktop";
}

TEST_F(HostOnSimDesktop, TestControlIsAbsentUnlessEnabled) {
  start_host(false);
  EXPECT_FALSE(host_->test_control_token());
  EXPECT_FALSE(std::filesystem::exists(temp_ / "data" / kTestControlTokenFile));
  auto reply = control("create-app", {{"exe", "intruder.exe"}}, std::string(64, 'a'));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 413) << "no route is there to take the request's body";
  EXPECT_FALSE(platform_->sim()->find_app("intruder.exe"));
  EXPECT_EQ(host_->inspect_test_hosts(), nullptr) << "inspect fetches cannot be redirected";
}

TEST_F(HostOnSimDesktop, TestControlTokenFileIsPrivateAndRemovedOnStop) {
  start_host(true);
  std::filesystem::path file = temp_ / "data" / kTestControlTokenFile;
  std::ifstream in(file);
  std::string token;
  in >> token;
  EXPECT_EQ(token, host_->test_control_token());
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  host_->stop();
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(HostOnSimDesktop, MainThreadQueueRunsPostedWindowWork) {
  start_host(false);
  std::thread loop([this] { host_->run(); });
  auto created = host_->main_thread().run_on_main_and_wait([this] {
    WindowOptions options;
    options.label = "magic-menu";
    return host_->windows().create(options).ok();
  });
  host_->quit();
  loop.join();
  ASSERT_TRUE(created.ok());
  EXPECT_TRUE(*created);
  EXPECT_TRUE(host_->windows().exists("magic-menu"));
}

TEST_F(HostOnSimDesktop, TestControlReadsTheTrayClicksItAndRestartsTheShell) {
  start_host(true);
  EXPECT_EQ(control_ok("tray"), (Json{{"id", nullptr},
                                      {"tooltip", ""},
                                      {"visible", false},
                                      {"removed", true},
                                      {"items", Json::array()}}));
  std::vector<std::string> clicks;
  std::vector<TrayIconEvent> pointer;
  TrayIconOptions options{"tavrelo_tray",
                          "Tip",
                          {{"show", "Show"}, {"pause", "Pause", false, true}, tray_separator()},
                          [&clicks](const std::string& item) { clicks.push_back(item); },
                          [&pointer](const TrayIconEvent& event) { pointer.push_back(event); }};
  ASSERT_TRUE(host_->tray().create_icon(std::move(options)).ok());
  EXPECT_EQ(
      control_ok("tray"),
      (Json{{"id", "tavrelo_tray"},
            {"tooltip", "Tip"},
            {"visible", true},
            {"removed", false},
            {"items",
             Json::array({Json{{"id", "show"}, {"text", "Show"}, {"enabled", true}},
                          Json{{"id", "pause"}, {"text", "Pause"}, {"enabled", false}, {"checked", true}},
                          Json{{"separator", true}}})}}));

  control_ok("tray-click", {{"id", "show"}});
  EXPECT_EQ(clicks, std::vector<std::string>{"show"});
  auto disabled = control("tray-click", {{"id", "pause"}}, host_->test_control_token());
  ASSERT_TRUE(disabled);
  EXPECT_EQ(Json::parse(disabled->body), Json("Tray item is disabled: pause"));

  control_ok("tray-icon-click", {{"button", "middle"}, {"state", "down"}});
  control_ok("tray-icon-click", {{"kind", "double-click"}});
  ASSERT_EQ(pointer.size(), 2u);
  EXPECT_EQ(pointer[0].kind, TrayIconEventKind::click);
  EXPECT_EQ(pointer[0].button, TrayMouseButton::middle);
  EXPECT_EQ(pointer[0].state, TrayButtonState::down);
  EXPECT_EQ(pointer[1].kind, TrayIconEventKind::double_click);
  EXPECT_EQ(pointer[1].button, TrayMouseButton::left);
  auto unknown = control("tray-icon-click", {{"button", "fourth"}}, host_->test_control_token());
  ASSERT_TRUE(unknown);
  EXPECT_EQ(Json::parse(unknown->body), Json("Unknown button fourth"));

  std::vector<std::uint32_t> broadcasts;
  host_->tray().add_taskbar_created_listener(
      [&broadcasts](std::uint32_t message) { broadcasts.push_back(message); });
  control_ok("taskbar-created");
  EXPECT_EQ(broadcasts, std::vector<std::uint32_t>{Tray::kTaskbarCreatedMessage});
  EXPECT_EQ(control_ok("tray")["visible"], false);
}

// A page's dialogs answered by the test control, and what the page may then read and write.
TEST_F(HostOnSimDesktop, TestControlAnswersThePagesDialogsAndListsThem) {
  start_host(true);
  control_ok("open-window", {{"label", "main"}});
  const std::string token = *host_->windows().token_of("main");
  auto page_call = [&](std::string_view command, const Json& arguments) {
    httplib::Client client("127.0.0.1", host_->port());
    auto reply = client.Post(("/ipc/plugin:" + std::string(command)).c_str(), {{"X-Tavrelo-Window", token}},
                             arguments.dump(), "application/json");
    EXPECT_TRUE(reply) << command;
    return reply ? std::make_pair(reply->status, Json::parse(reply->body, nullptr, false))
                 : std::make_pair(0, Json(nullptr));
  };
  const auto picked = temp_ / "picked.txt";
  std::ofstream(picked) << "picked text";

  control_ok("queue-dialog-answer", {{"kind", "message"}, {"answer", "yes"}});
  control_ok("queue-dialog-answer", {{"kind", "open"}, {"answer", picked.string()}});
  control_ok("queue-dialog-answer", {{"kind", "save"}, {"answer", nullptr}});
  EXPECT_EQ(page_call("dialog%7Cmessage", {{"message", "Delete this snippet?"}, {"buttons", "yes_no"}}),
            std::make_pair(200, Json("yes")));
  EXPECT_EQ(page_call("fs%7Cread_text_file", {{"path", picked.string()}}).first, 400) << "not picked yet";
  EXPECT_EQ(page_call("dialog%7Copen", {{"options", {{"title", "Import"}}}}),
            std::make_pair(200, Json(picked.string())));
  EXPECT_EQ(page_call("fs%7Cread_text_file", {{"path", picked.string()}}),
            std::make_pair(200, Json("picked text")));
  EXPECT_EQ(page_call("dialog%7Csave", {{"options", {{"title", "Export"}}}}),
            std::make_pair(200, Json(nullptr)));
  // Nothing queued: the headless dialog is dismissed.
  EXPECT_EQ(page_call("dialog%7Cmessage", {{"message", "Discard?"}, {"buttons", "ok_cancel"}}),
            std::make_pair(200, Json("cancel")));

  const auto data_file = temp_ / "data" / "notes.txt";
  EXPECT_EQ(
      page_call("fs%7Cwrite_text_file", {{"path", data_file.string()}, {"contents", "kept here"}}),
      std::make_pair(400, Json("Only the file just chosen in this window's save dialog may be written")));
  EXPECT_FALSE(std::filesystem::exists(data_file));

  // A native caller's own button texts are listed too.
  control_ok("queue-dialog-answer", {{"kind", "message"}, {"answer", "ok"}});
  host::MessageDialogOptions labelled{
      "Microphone", "May we listen?", host::MessageKind::info, host::MessageButtons::ok_cancel,
      "Allow",      "Not Now"};
  EXPECT_EQ(host_->dialogs().message(labelled), host::MessageAnswer::ok);

  Json shown = control_ok("dialogs");
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[4], (Json{{"kind", "message"},
                            {"title", "Microphone"},
                            {"message", "May we listen?"},
                            {"level", "info"},
                            {"buttons", "ok_cancel"},
                            {"okLabel", "Allow"},
                            {"cancelLabel", "Not Now"}}));
  EXPECT_EQ(shown[0], (Json{{"kind", "message"},
                            {"title", ""},
                            {"message", "Delete this snippet?"},
                            {"level", "info"},
                            {"buttons", "yes_no"}}));
  EXPECT_EQ(shown[1]["kind"], "open");
  EXPECT_EQ(shown[1]["title"], "Import");
  EXPECT_EQ(shown[1]["filters"], Json::array());
  EXPECT_EQ(shown[2]["kind"], "save");
  EXPECT_EQ(shown[3]["message"], "Discard?");

  for (const auto& [arguments, error] : std::vector<std::pair<Json, std::string>>{
           {{{"kind", "print"}, {"answer", nullptr}}, "Unknown dialog kind print"},
           {{{"kind", "message"}, {"answer", "maybe"}},
            "A message dialog's answer is \"ok\", \"cancel\", \"yes\" or \"no\""},
           {{{"kind", "open"}, {"answer", {1}}},
            "An open dialog's answer is null, a path or a list of paths"},
           {{{"kind", "save"}, {"answer", {"a"}}}, "A save dialog's answer is null or a path"},
       }) {
    auto refused = control("queue-dialog-answer", arguments, host_->test_control_token());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(Json::parse(refused->body), Json(error));
  }
}

// A pop-up's page reaches no file command that writes, so the program's live files stay its own.
TEST_F(HostOnSimDesktop, TheMagicMenuPageCannotOverwriteTheProgramsLiveFiles) {
  start_host(true);
  control_ok("open-window", {{"label", "magic-menu"}});
  const std::string token = *host_->windows().token_of("magic-menu");
  const auto data = temp_ / "data";
  std::filesystem::create_directories(data / ".keys");
  for (const char* name : {"tavrelo.db-wal", ".keys/user.key", "page-server.port"}) {
    const auto path = data / name;
    if (!std::filesystem::exists(path)) std::ofstream(path) << "live";
    std::ifstream before_file(path);
    const std::string before(std::istreambuf_iterator<char>(before_file), {});

    httplib::Client client("127.0.0.1", host_->port());
    auto reply =
        client.Post("/ipc/plugin:fs%7Cwrite_text_file", {{"X-Tavrelo-Window", token}},
                    Json{{"path", path.string()}, {"contents", "overwritten"}}.dump(), "application/json");
    ASSERT_TRUE(reply) << name;
    EXPECT_EQ(reply->status, 403) << name;
    EXPECT_EQ(Json::parse(reply->body, nullptr, false),
              Json("Command plugin:fs|write_text_file not allowed by ACL"));
    std::ifstream after_file(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after_file), {}), before) << name;
  }
}

// A page's addresses reach the opener only for the four schemes; the test control lists what it took.
TEST_F(HostOnSimDesktop, ThePagesOpenAddressesThroughTheOpenerWhichTheTestControlLists) {
  start_host(true);
  control_ok("open-window", {{"label", "main"}});
  const std::string token = *host_->windows().token_of("main");
  auto open_url = [&](const Json& arguments) {
    httplib::Client client("127.0.0.1", host_->port());
    auto reply = client.Post("/ipc/plugin:opener%7Copen_url", {{"X-Tavrelo-Window", token}}, arguments.dump(),
                             "application/json");
    EXPECT_TRUE(reply);
    return reply ? std::make_pair(reply->status, Json::parse(reply->body, nullptr, false))
                 : std::make_pair(0, Json(nullptr));
  };
  const std::vector<std::string> accepted = {"https://tavrelo.app/docs", "http://127.0.0.1:9/x",
                                             "mailto:support@tavrelo.app", "tel:+6281234567890"};
  for (const std::string& url : accepted)
    EXPECT_EQ(open_url({{"url", url}}), std::make_pair(200, Json(nullptr)));
  for (const std::string url :
       {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "https:/x"}) {
    EXPECT_EQ(open_url({{"url", url}}),
              std::make_pair(400, Json("Not allowed to open this address: " + url)));
  }
  EXPECT_EQ(open_url({{"address", "https://tavrelo.app"}}), std::make_pair(400, Json("Missing address")));

  Json expected = Json::array();
  for (const std::string& url : accepted) expected.push_back({{"kind", "url"}, {"target", url}});
  EXPECT_EQ(control_ok("opened"), expected);
  // What reached the simulated desktop, as the program's own commands see it too.
  EXPECT_EQ(control_ok("desktop-opened"), expected);
}

}  // namespace
}  // namespace tavrelo::host
