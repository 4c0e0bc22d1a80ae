#include "commands/speech/speech_utility_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clipboard/capture/capture_flags.h"
#include "commands/system/memory_commands.h"
#include "database/preference_store.h"
#include "desktop/foreground/previous_foreground.h"
#include "fakes/fake_model_server.h"
#include "host/desktop/dialogs.h"
#include "injection/platform_injector.h"
#include "injection/raw_text_injection.h"
#include "ollama/models.h"
#include "platform/sim/sim_desktop.h"
#include "popups/idle_eviction.h"
#include "popups/overlay_windows.h"
#include "popups/popup_windows.h"
#include "services/magic_menu/insertion.h"
#include "services/magic_menu/window_services.h"
#include "setup/windows/native_confirm.h"
#include "speech/session/mic_consent.h"
#include "speech/speech_commands_fixture.h"
#include "support/sim_platform.h"
#include "support/virtual_time_clock.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"

namespace tavrelo::speech::tests {
namespace {

constexpr std::string_view kOverlay = "speech-overlay";

// The utility commands on a started storage with the window side installed over a simulated
// desktop: headless windows, focus returns that take no real time, the desktop's own injector
// and clipboard, and message dialogs answered from a queue.
class SpeechUtilityCommandsTest : public SpeechCommandsTest {
 protected:
  SpeechUtilityCommandsTest() {
    services::clear_previous_foreground();
    waits_->set_on_wait([this](Clock::Duration) { desktop().settle(); });
    clipboard::set_raw_text_injector(std::shared_ptr<clipboard::Injector>(
        clipboard::make_platform_injector(*platform_, {.clock = waits_})));
    magic_menu::set_window_services(std::make_shared<magic_menu::WindowServices>(magic_menu::WindowServices{
        windows_, eviction_, safety_, overlays_, insertions_, *platform_, setup::native_confirm(&dialogs_)}));
  }
  ~SpeechUtilityCommandsTest() override {
    magic_menu::set_window_services(nullptr);
    clipboard::set_raw_text_injector(nullptr);
    commands::set_memory_desktop({});
    clipboard::injection_active().store(false);
    services::clear_previous_foreground();
  }

  platform::sim::SimDesktop& desktop() { return *platform_->sim(); }
  platform::sim::AppInfo start_app(std::string exe) {
    platform::sim::AppSetup setup;
    setup.exe_name = std::move(exe);
    return desktop().create_app(std::move(setup));
  }
  std::optional<host::WindowState> overlay() const { return windows_.state(kOverlay); }

  tavrelo::testing::TempDir desktop_folder_;
  std::unique_ptr<platform::Platform> platform_ =
      tavrelo::testing::make_sim_platform(desktop_folder_, std::make_shared<RealClock>());
  std::shared_ptr<tavrelo::testing::VirtualTimeClock> waits_ =
      std::make_shared<tavrelo::testing::VirtualTimeClock>();
  std::shared_ptr<ManualClock> timers_ = std::make_shared<ManualClock>();
  host::WindowRegistry windows_;
  host::MainThread main_;
  host::Dialogs dialogs_;
  runtime::Runtime window_runtime_{1, 1, timers_};
  magic_menu::EvictionSafety safety_;
  magic_menu::IdleEviction eviction_{windows_, main_, window_runtime_, safety_,
                                     [](std::string_view) { return true; }};
  magic_menu::OverlayWindows overlays_{windows_, *platform_, eviction_, waits_};
  magic_menu::MenuInsertions insertions_{{}, window_runtime_};
};

TEST_F(SpeechUtilityCommandsTest, AnInsertGoesBackToTheApplicationAndLeavesTheTextOnTheClipboard) {
  const auto notepad = start_app("notepad.exe");
  overlays_.remember_previous_foreground();
  start_app("other.exe");  // the overlay's place in front
  ASSERT_TRUE(desktop().set_clipboard_text("older copy").ok());

  EXPECT_EQ(ok("speech_insert_text", {{"text", "Answer, as given "}}), nullptr);
  desktop().settle();
  EXPECT_EQ(desktop().focused_app()->window, notepad.window);
  EXPECT_EQ(desktop().app_text(notepad.window), "Answer, as given ");
  EXPECT_EQ(desktop().clipboard_text(), "Answer, as given ");
  EXPECT_EQ(column("SELECT content || '|' || content_type || '|' || source_app FROM clipboard_history"),
            std::vector<std::string>{"Answer, as given |Text|AI Assistant"});
}

TEST_F(SpeechUtilityCommandsTest, ABlankInsertDoesNothingAtAll) {
  const auto notepad = start_app("notepad.exe");
  overlays_.remember_previous_foreground();
  const auto other = start_app("other.exe");
  const std::uint64_t injections = desktop().injection_call_count();
  EXPECT_EQ(ok("speech_insert_text", {{"text", " \n\t "}}), nullptr);
  desktop().settle();
  EXPECT_EQ(desktop().focused_app()->window, other.window);
  EXPECT_EQ(desktop().injection_call_count(), injections);
  EXPECT_EQ(desktop().app_text(notepad.window), "");
  EXPECT_EQ(column("SELECT COUNT(*) FROM clipboard_history"), std::vector<std::string>{"0"});
  EXPECT_FALSE(call("speech_insert_text").ok()) << "text is required";
}

TEST_F(SpeechUtilityCommandsTest, TheOverlayTakesEitherFormOnlyWhenItExists) {
  EXPECT_EQ(ok("speech_configure_overlay_popup", {{"isPopup", true}}), nullptr);
  EXPECT_EQ(ok("speech_reset_overlay_position"), nullptr);
  EXPECT_FALSE(windows_.exists(kOverlay)) << "nothing is built for the commands";

  ASSERT_TRUE(
      magic_menu::get_or_create_popup_window(windows_, magic_menu::PopupWindowKind::speech_overlay).ok());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ok("speech_configure_overlay_popup", {{"isPopup", true}}), nullptr);
  EXPECT_EQ(overlay()->inner_size, (host::PhysicalSize{780, 520}));
  EXPECT_EQ(overlay()->outer_position, (host::PhysicalPosition{570, 260}));
  EXPECT_TRUE(overlay()->visible);

  EXPECT_EQ(ok("speech_configure_overlay_popup", {{"isPopup", false}}), nullptr);
  EXPECT_EQ(overlay()->inner_size, (host::PhysicalSize{520, 320}));
  EXPECT_EQ(overlay()->outer_position, (host::PhysicalPosition{700, 704}));

  ASSERT_TRUE(windows_.set_position(kOverlay, host::PhysicalPosition{3, 4}).ok());
  EXPECT_EQ(ok("speech_reset_overlay_position"), nullptr);
  EXPECT_EQ(overlay()->outer_position, (host::PhysicalPosition{700, 704}));
  const std::string logged = ::testing::internal::GetCapturedStderr();
  for (const std::string line : {"[INFO] [SPEECH] Speech overlay window configured (is_popup: true)\n",
                                 "[INFO] [SPEECH] Speech overlay window configured (is_popup: false)\n",
                                 "[INFO] [SPEECH] Speech overlay window position reset to bottom-center\n"})
    EXPECT_NE(logged.find(line), std::string::npos) << line << logged;
  EXPECT_FALSE(call("speech_configure_overlay_popup").ok()) << "isPopup is required";
}

TEST_F(SpeechUtilityCommandsTest, PanicResetLowersTheInjectionFlagAndReturnsTheFocus) {
  const auto notepad = start_app("notepad.exe");
  overlays_.remember_previous_foreground();
  start_app("other.exe");
  clipboard::injection_active().store(true);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ok("speech_panic_reset_keyboard"), nullptr);
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(clipboard::injection_active().load());
  desktop().settle();
  EXPECT_EQ(desktop().focused_app()->window, notepad.window);
  EXPECT_NE(logged.find("[INFO] [SPEECH] Emergency keyboard panic reset executed: all modifiers released\n"),
            std::string::npos)
      << logged;
}

TEST_F(SpeechUtilityCommandsTest, UnloadAsksTheServerOnlyWithAModelAndAlwaysTrimsTheRenderers) {
  fakes::FakeModelServer server;
  ASSERT_TRUE(database::write_preference("ollama_url", server.base_url()).ok());
  const auto own = platform_->windows().current_process_id();
  const auto renderer = desktop().add_process("msedgewebview2.exe", own);
  // The platform outlives the connection, which the fixture drops at the end.
  commands::set_memory_desktop(
      {std::shared_ptr<platform::SystemInfo>(&platform_->system(), [](platform::SystemInfo*) {}), nullptr,
       own});

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ok("speech_unload_model"), nullptr);
  EXPECT_EQ(ok("speech_unload_model", {{"modelName", "   "}}), nullptr);
  std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(server.requests_to("/api/generate").empty());
  EXPECT_EQ(desktop().trimmed_processes(), (std::vector<platform::ProcessId>{renderer, renderer}));
  EXPECT_NE(logged.find("[INFO] [SPEECH] Manually purged model '' and trimmed WebView2 renderers\n"),
            std::string::npos)
      << logged;

  ASSERT_TRUE(database::write_preference("text_model", "qwen2.5:3b").ok());
  EXPECT_EQ(ok("speech_unload_model", {{"modelName", " "}}), nullptr);
  EXPECT_EQ(ok("speech_unload_model", {{"modelName", " llama3 "}}), nullptr);
  const auto unloads = server.requests_to("/api/generate");
  ASSERT_EQ(unloads.size(), 2u);
  EXPECT_EQ(unloads[0].json(), (fakes::FakeJson{{"model", "qwen2.5:3b"}, {"keep_alive", 0}}));
  EXPECT_EQ(unloads[1].json()["model"], " llama3 ") << "a given name is used unchanged";
}

TEST_F(SpeechUtilityCommandsTest, ConsentIsAskedOnceWithTheNativeDialogAndKept) {
  EXPECT_EQ(ok("speech_check_mic_permission"), "not_determined");
  dialogs_.queue_message_answer(host::MessageAnswer::ok);
  EXPECT_EQ(ok("speech_request_mic_permission"), "granted");
  EXPECT_EQ(ok("speech_request_mic_permission"), "granted");
  EXPECT_EQ(ok("speech_check_mic_permission"), "granted");

  const auto shown = dialogs_.requests();
  ASSERT_EQ(shown.size(), 1u) << "a stored answer asks no more";
  const auto& dialog = std::get<host::MessageDialogOptions>(shown[0]);
  EXPECT_EQ(dialog.title, "\xF0\x9F\x8E\x99\xEF\xB8\x8F Microphone Access Required");
  EXPECT_EQ(dialog.buttons, host::MessageButtons::ok_cancel);
  EXPECT_EQ(dialog.ok_label, "Allow Microphone");
  EXPECT_EQ(dialog.cancel_label, "Not Now");
  EXPECT_EQ(
      dialog.message,
      "Tavrelo Speech requires access to your microphone for Dictation, Voice Translation, and Ask "
      "Anything.\n\n"
      "\xE2\x80\xA2 Layer 2 AI refinement (punctuation, smart paraphrase) runs 100% locally via Ollama "
      "\xE2\x80\x94 no data leaves your device.\n"
      "\xE2\x80\xA2 Layer 1 transcription uses the OS speech engine (Microsoft Speech Services on Windows / "
      "Google on Chrome/Edge), which may process audio on vendor servers depending on your OS "
      "configuration.\n"
      "\xE2\x80\xA2 No audio is stored by Tavrelo. All local session history stays on this device and "
      "follows your configured retention policy.");
}

TEST_F(SpeechUtilityCommandsTest, NotNowOrAClosedDialogIsADenialThatIsKept) {
  const struct {
    const char* name;
    std::optional<host::MessageAnswer> answer;  // none: the dialog is closed
  } cases[] = {{"Not Now", host::MessageAnswer::cancel}, {"closed", std::nullopt}};
  for (const auto& c : cases) {
    testing::execute_shared_sql("DELETE FROM preferences");
    if (c.answer) dialogs_.queue_message_answer(*c.answer);
    EXPECT_EQ(ok("speech_request_mic_permission"), "denied") << c.name;
    EXPECT_EQ(database::preference_or_none(kMicPermissionKey), "denied") << c.name;
    dialogs_.queue_message_answer(host::MessageAnswer::ok);  // would grant if it were asked
    EXPECT_EQ(ok("speech_request_mic_permission"), "denied") << c.name;
    EXPECT_EQ(ok("speech_check_mic_permission"), "denied") << c.name;
    (void)dialogs_.message({});  // takes the unused answer
  }
  for (const std::string other : {"Granted", "yes", ""}) {
    ASSERT_TRUE(database::write_preference(kMicPermissionKey, other).ok());
    EXPECT_EQ(ok("speech_check_mic_permission"), "not_determined") << other;
  }
}

}  // namespace
}  // namespace tavrelo::speech::tests
