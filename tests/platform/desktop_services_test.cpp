#include <gtest/gtest.h>

#include "platform/sim_fixture.h"

namespace tavrelo::platform::tests {
namespace {

class DesktopServicesTest : public SimFixture {};

TEST_F(DesktopServicesTest, AutomationReadsTheFocusedFieldAndMovesItsCaret) {
  auto& automation = platform_->automation();
  EXPECT_EQ(automation.focused_password_verdict(), PasswordVerdict::undetermined) << "nothing has focus";
  const auto app = start_app("notepad.exe");
  desktop_->type_text("hello world");
  desktop_->press_chord({{vk::kLeftShift}, vk::kLeft}, 5);
  EXPECT_EQ(automation.selected_text(), "world");
  EXPECT_EQ(automation.text_before_caret(3), "lo ");
  EXPECT_EQ(automation.text_before_caret(100), "hello ");
  EXPECT_TRUE(automation.move_caret(-6));
  EXPECT_EQ(desktop_->app_caret(app.window), 0u);
  EXPECT_FALSE(automation.move_caret(-1)) << "cannot move past the start";
  EXPECT_TRUE(automation.move_caret(11));
  EXPECT_FALSE(automation.move_caret(1));
  EXPECT_EQ(desktop_->app_caret(app.window), 11u);
  desktop_->set_password_verdict(app.window, PasswordVerdict::password);
  EXPECT_EQ(automation.focused_password_verdict(), PasswordVerdict::password);

  sim::AppSetup terminal;
  terminal.exe_name = "cmd.exe";
  terminal.terminal = true;
  desktop_->create_app(terminal);
  EXPECT_FALSE(automation.move_caret(-1));
  EXPECT_EQ(automation.selected_text(), std::nullopt);

  sim::AppSetup browser;
  browser.exe_name = "chrome.exe";
  browser.browser_address = "example.org/a";
  browser.browser_document = "https://example.org/a?full";
  const auto shown = desktop_->create_app(browser);
  const auto address = automation.browser_address(shown.window);
  EXPECT_EQ(address.address_bar, "example.org/a");
  EXPECT_EQ(address.document_value, "https://example.org/a?full");
  // Any window is asked by its handle, in front or not; a closed one shows nothing.
  desktop_->create_app(terminal);
  EXPECT_EQ(automation.browser_address(shown.window).address_bar, "example.org/a");
  desktop_->close_window(shown.window);
  EXPECT_EQ(automation.browser_address(shown.window).address_bar, std::nullopt);
}

TEST_F(DesktopServicesTest, SessionAndPowerEventsReachRegisteredQueues) {
  auto queue = std::move(platform_->messaging().open_queue()).value();
  auto& session = platform_->session_events();
  desktop_->fail_session_registration(1);
  EXPECT_FALSE(session.register_queue(*queue).ok());
  ASSERT_TRUE(session.register_queue(*queue).ok());
  desktop_->emit_session_change(session_reason::kUnlock);
  desktop_->emit_power_event(power_event::kResumeAutomatic);
  EXPECT_EQ(queue->peek(), (Message{msg::kSessionChange, session_reason::kUnlock, 0}));
  EXPECT_EQ(queue->peek(), (Message{msg::kPowerBroadcast, power_event::kResumeAutomatic, 0}));
  EXPECT_TRUE(session.unregister_queue(*queue));
  desktop_->emit_session_change(session_reason::kLock);
  EXPECT_EQ(queue->peek(), std::nullopt);
}

TEST_F(DesktopServicesTest, SystemInformationListsTheRunningApplications) {
  const auto app = start_app("notepad.exe");
  auto& system = platform_->system();
  const auto processes = system.processes();
  ASSERT_EQ(processes.size(), 2u);
  EXPECT_EQ(processes[0].pid, platform_->windows().current_process_id());
  EXPECT_EQ(processes[0].exe_name, "tavrelo.exe");
  EXPECT_EQ(processes[1].pid, app.pid);
  EXPECT_EQ(processes[1].exe_name, "notepad.exe");
  desktop_->set_memory_status({8ull << 30, 1ull << 30});
  EXPECT_EQ(system.memory_status().available_bytes, 1ull << 30);

  const std::uint32_t keep_awake = execution_state::kContinuous | execution_state::kSystemRequired;
  EXPECT_EQ(system.set_execution_state(keep_awake), 0u);
  EXPECT_EQ(desktop_->execution_state(), keep_awake);
  EXPECT_EQ(system.set_execution_state(execution_state::kSystemRequired), keep_awake) << "a one-off request";
  EXPECT_EQ(desktop_->execution_state(), keep_awake);
  EXPECT_EQ(system.set_execution_state(execution_state::kContinuous), keep_awake);
  EXPECT_EQ(desktop_->execution_state(), execution_state::kContinuous);
}

TEST_F(DesktopServicesTest, TheOpenerRecordsRequestsInsteadOfLaunching) {
  auto& opener = platform_->opener();
  ASSERT_TRUE(opener.open_url("https://example.org").ok());
  ASSERT_TRUE(opener.reveal("/tmp/file.txt").ok());
  EXPECT_FALSE(opener.open_path("").ok());
  EXPECT_EQ(desktop_->open_requests(),
            (std::vector<sim::OpenRequest>{{"url", "https://example.org"}, {"reveal", "/tmp/file.txt"}}));
}

TEST_F(DesktopServicesTest, ScreenCapturePicturesThePrimaryMonitorAndFollowsTheForeground) {
  desktop_->set_monitors({Monitor{"side", Rect{-800, 0, 0, 600}, Rect{-800, 0, 0, 560}, 1.25, false},
                          Monitor{"main", Rect{0, 0, 64, 48}, Rect{0, 0, 64, 40}, 1.0, true}});
  EXPECT_EQ(platform_->screens().monitors().size(), 2u);
  start_app("a.exe", u"First");
  const auto first = platform_->screen_capture().capture_primary();
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first->width, 64u);
  EXPECT_EQ(first->height, 48u);
  EXPECT_EQ(first->pixels.size(), 64u * 48u * 4u);
  EXPECT_EQ(*platform_->screen_capture().capture_primary(), *first) << "the same screen, the same picture";
  start_app("b.exe", u"Second");
  EXPECT_NE(*platform_->screen_capture().capture_primary(), *first);
  desktop_->fail_screen_capture(true);
  EXPECT_FALSE(platform_->screen_capture().capture_primary().ok());
}

TEST_F(DesktopServicesTest, AudioPlaysInClockTimeAtItsSpeed) {
  auto sink = platform_->audio().open_sink();
  ASSERT_TRUE(sink.ok());
  EXPECT_TRUE((*sink)->empty());
  (*sink)->append(Sound{"click_001.ogg", 1000, 1, std::vector<float>(2000, 0.0f)});  // two seconds
  (*sink)->set_speed(2.0);
  clock_->advance(std::chrono::milliseconds(900));
  EXPECT_FALSE((*sink)->empty());
  (*sink)->pause();
  clock_->advance(std::chrono::seconds(10));
  EXPECT_FALSE((*sink)->empty()) << "a paused sink keeps its sound";
  (*sink)->resume();
  clock_->advance(std::chrono::milliseconds(100));
  EXPECT_TRUE((*sink)->empty());
  (*sink)->append(Sound{"long.wav", 10, 2, std::vector<float>(200, 0.0f)});
  (*sink)->stop();
  EXPECT_TRUE((*sink)->empty());
  const auto played = desktop_->played_sounds();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].name, "click_001.ogg");
  EXPECT_EQ(played[1].frames, 100u);
  desktop_->remove_audio_device(true);
  EXPECT_FALSE(platform_->audio().open_sink().ok());
}

TEST_F(DesktopServicesTest, KnownFoldersAndRegistryOfTheSimProfilePersistAcrossRestarts) {
  const auto documents = platform_->known_folders().path(KnownFolder::documents);
  ASSERT_TRUE(documents.ok());
  EXPECT_EQ(*documents, temp_ / "profile" / "Documents");
  ASSERT_TRUE(platform_->registry().write("Software\\Run", "Tavrelo", RegistryValue(std::string("x"))).ok());
  ASSERT_TRUE(platform_->credentials().write(Credential{"k", "u", Bytes{1}}).ok());
  desktop_->refuse_credential_writes(true);
  EXPECT_FALSE(platform_->credentials().write(Credential{"k2", "u", Bytes{1}}).ok());
  recreate();
  EXPECT_EQ(platform_->registry().read("software\\run", "tavrelo").value_or(std::nullopt),
            RegistryValue(std::string("x")));
  EXPECT_EQ(platform_->credentials().read("k").value_or(std::nullopt), (Credential{"k", "u", Bytes{1}}));
  EXPECT_TRUE(platform_->credentials().write(Credential{"k2", "u", Bytes{1}}).ok())
      << "a new desktop stores again";
}

TEST(MakePlatformTest, UnknownBackendsAreRefusedAndTheSimNeedsAFolder) {
  const auto unknown = make_platform("wayland", PlatformOptions{"/tmp", "", process_clock_handle()});
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error_text(), "Unknown desktop backend: wayland");
  EXPECT_FALSE(make_platform("sim", PlatformOptions{}).ok());
}

}  // namespace
}  // namespace tavrelo::platform::tests
