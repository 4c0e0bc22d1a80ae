#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "clipboard/capture/capture_flags.h"
#include "commands/router/registry.h"
#include "commands/windows/shortcut_commands.h"
#include "desktop/foreground/previous_foreground.h"
#include "mfa/generator/password_clipboard.h"
#include "setup/shortcuts/global_shortcut_bypass.h"
#include "setup/shortcuts/global_shortcut_failures.h"
#include "setup/shortcuts/password_shortcut.h"
#include "setup/startup/service_wiring.h"
#include "setup/windows/window_side_fixture.h"
#include "snippets/snippet_hooks.h"
#include "speech/read_aloud/read_aloud_trigger.h"
#include "speech/session/audio_recorder.h"
#include "speech/session/live_transcription.h"
#include "speech/settings/feedback_cue_state.h"
#include "speech/settings/settings_cache.h"
#include "support/eventually.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;
using tests::ShortcutEffects;

using tavrelo::testing::eventually;

snippets::Snippet snippet_with_hotkey(std::string uuid, std::optional<std::string> hotkey,
                                      bool enabled = true) {
  snippets::Snippet snippet;
  snippet.uuid = std::move(uuid);
  snippet.hotkey = std::move(hotkey);
  snippet.enabled = enabled;
  return snippet;
}

class GlobalShortcutsTest : public tests::WindowSideTest {
 protected:
  ~GlobalShortcutsTest() override { shortcut_bypass_active().store(false); }

  static host::Shortcut chord(std::string_view text) { return host::parse_shortcut(text).value(); }
  static std::string parse_error(std::string_view text) {
    return "parse error: " + host::parse_shortcut(text).error_text();
  }
  // What the shortcut facility answers for a combination another application holds.
  static std::string taken_error(std::string_view text) {
    host::GlobalShortcuts facility;
    facility.set_taken_elsewhere(chord(text), true);
    return facility.register_shortcut(chord(text), [](const host::ShortcutEvent&) {}).error_text();
  }
  void take(std::string_view text) { shortcuts_.set_taken_elsewhere(chord(text), true); }

  std::vector<std::string> registered() const {
    std::vector<std::string> texts;
    for (const host::Shortcut& shortcut : shortcuts_.registered()) texts.push_back(shortcut.text());
    return texts;
  }

  // Lets the runtime's due timers run: a marker due now runs after them on the single worker.
  void settle_timers() {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    (void)runtime_.delay(0ms, [ran](const runtime::AbortHandle&) { ran->store(true); });
    ASSERT_TRUE(eventually([&] { return ran->load(); }));
    runtime_.wait_idle();
  }

  std::optional<std::string> clipboard_text() { return platform_->sim()->clipboard_text(); }
};

// --- what reaches the caller

TEST_F(GlobalShortcutsTest, TheCallerGetsTheMenuPasswordAndSwitchedRowFailuresInOrderWithTheirExactTexts) {
  set_preferences({{"shortcut_magic_menu", "   "},
                   {"shortcut_mfa_menu", "Ctrl+Nope"},
                   {"shortcut_paste_queue", "Ctrl+Nope"},
                   {"shortcut_generate_password", "Ctrl+Nope"},
                   {"clipboard_search_hotkey", " Ctrl+Shift+F "}});
  set_snippets({snippet_with_hotkey("a", "Ctrl+Alt+1"), snippet_with_hotkey("b", "Ctrl+Alt+2")});
  for (std::string_view held : {"Alt+D", "Ctrl+Shift+S", "Shift+Esc", "Ctrl+Alt+2", "Ctrl+Alt+T"}) take(held);

  ::testing::internal::CaptureStderr();
  const std::vector<std::string> failures = side_->start_run_mode();
  const std::string logged = ::testing::internal::GetCapturedStderr();

  const std::vector<std::string> expected = {
      "shortcut_mfa_menu='Ctrl+Nope' failed: " + parse_error("Ctrl+Nope"),
      "shortcut_tasks_menu='Alt+D' failed: " + taken_error("Alt+D"),
      "shortcut_smart_shorthand='Ctrl+Shift+S' failed: " + taken_error("Ctrl+Shift+S"),
      "shortcut_generate_password='Ctrl+Nope' failed: " + parse_error("Ctrl+Nope"),
  };
  EXPECT_EQ(failures, expected);
  EXPECT_NE(logged.find("[ERROR] [tavrelo_lib] One or more global shortcuts failed to register at startup: " +
                        expected[0] + "; " + expected[1] + "; " + expected[2] + "; " + expected[3] + "\n"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("[WARN] [SPEECH] Failed to register translation shortcut 'CommandOrControl+Alt+T': " +
                        taken_error("Ctrl+Alt+T")),
            std::string::npos)
      << logged;

  // A blank menu preference takes its default; the search shortcut is used trimmed; a paste queue
  // text that does not parse leaves the row out.
  for (std::string_view text : {"Ctrl+[", "Ctrl+Shift+F", "Ctrl+Alt+S", "Ctrl+Alt+1", "Ctrl+Alt+D"})
    EXPECT_TRUE(is_registered(text)) << text;
  EXPECT_FALSE(is_registered("Ctrl+Shift+V"));
  EXPECT_TRUE(windows_.exists("magic-menu"));  // built in advance

  EXPECT_EQ(
      diagnostics("shortcut"),
      (std::vector<std::string>{
          "setup starting shortcuts registration",
          "failed to parse mfa menu shortcut 'Ctrl+Nope': " + host::parse_shortcut("Ctrl+Nope").error_text(),
          "failed to register tasks menu shortcut 'Alt+D': " + taken_error("Alt+D"),
          "failed to register smart shorthand selection shortcut 'Ctrl+Shift+S': " +
              taken_error("Ctrl+Shift+S"),
          "failed to parse generate password shortcut 'Ctrl+Nope': " +
              host::parse_shortcut("Ctrl+Nope").error_text(),
          "failed to register bypass shortcut 'Shift+Esc': " + taken_error("Shift+Esc"),
          "failed to register snippet shortcut 'Ctrl+Alt+2': " + taken_error("Ctrl+Alt+2"),
      }));
  EXPECT_EQ(diagnostics("overlay").front(), "prewarming startup menu windows: [\"magic-menu\"]");
}

TEST_F(GlobalShortcutsTest, ASwitchedRowIsRegisteredOnlyWhenItsSwitchIsMissingOrExactlyTrue) {
  const std::pair<std::string, std::string> rows[] = {
      {"smart_shorthand_selection_shortcut_enabled", "Ctrl+Shift+S"},
      {"paste_queue_shortcut_enabled", "Ctrl+Shift+V"},
      {"generate_password_shortcut_enabled", "Ctrl+Alt+P"},
  };
  const std::pair<std::optional<std::string>, bool> switches[] = {
      {std::nullopt, true}, {"true", true},   {"TRUE", false}, {"True", false},
      {"1", false},         {"false", false}, {"", false},     {" true", false},
  };
  for (const auto& [key, text] : rows) {
    for (const auto& [value, on] : switches) {
      SCOPED_TRACE(key + "=" + value.value_or("<missing>"));
      if (value) {
        set_preferences({{key, *value}});
      } else {
        set_preferences({});
      }
      side_->reregister_global_shortcuts();
      EXPECT_EQ(is_registered(text), on);
    }
  }
}

TEST_F(GlobalShortcutsTest, ABlankOrMissingClipboardSearchRegistersNothing) {
  set_preferences({});
  side_->reregister_global_shortcuts();
  const std::vector<std::string> without = registered();
  for (const std::string value : {"", "   ", "\t"}) {
    SCOPED_TRACE("'" + value + "'");
    set_preferences({{"clipboard_search_hotkey", value}});
    side_->reregister_global_shortcuts();
    EXPECT_EQ(registered(), without);
  }
}

// --- re-registration

// The command reaches the window side through the snippet library's hook, as start-up wires it.
class ReRegistrationTest : public GlobalShortcutsTest {
 protected:
  ReRegistrationTest() { connect_snippet_hooks(); }
  ~ReRegistrationTest() override { services::set_snippet_hooks({}); }

  Result<Json> refresh_global_shortcuts() {
    commands::CommandRegistry registry;
    commands::register_shortcut_commands(registry);
    return registry.find("refresh_global_shortcuts")
        ->handler({"main", commands::Args("refresh_global_shortcuts", commands::Payload(Json::object()))});
  }
};

TEST_F(ReRegistrationTest, TheRefreshCommandAndTheSnippetHookDropWhatWasRemovedOrChanged) {
  set_snippets({snippet_with_hotkey("a", "Ctrl+Alt+1"), snippet_with_hotkey("b", "Ctrl+Alt+2")});
  ASSERT_TRUE(side_->register_global_shortcuts().empty());
  ASSERT_TRUE(is_registered("Ctrl+Alt+1") && is_registered("Ctrl+Alt+2"));

  // The snippet "a" was deleted; the page asks for a refresh.
  set_snippets({snippet_with_hotkey("b", "Ctrl+Alt+2")});
  const Result<Json> answer = refresh_global_shortcuts();
  ASSERT_TRUE(answer.ok());
  EXPECT_TRUE(answer->is_null());
  EXPECT_FALSE(is_registered("Ctrl+Alt+1"));
  EXPECT_TRUE(is_registered("Ctrl+Alt+2"));

  // A changed menu preference, through the hook the snippet commands run; what cannot be
  // registered now is logged as one warning.
  set_preferences({{"shortcut_magic_menu", "Ctrl+Shift+K"}});
  take("Alt+D");
  ::testing::internal::CaptureStderr();
  services::reregister_global_shortcuts();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(is_registered("Ctrl+Shift+K"));
  EXPECT_FALSE(is_registered("Ctrl+["));
  EXPECT_NE(
      logged.find("[WARN] [tavrelo_lib::setup::shortcuts] Some global shortcuts could not be registered: "
                  "[\"shortcut_tasks_menu='Alt+D' failed: " +
                  taken_error("Alt+D") + "\"]\n"),
      std::string::npos)
      << logged;

  // The refresh never fails, whatever could not be registered.
  EXPECT_TRUE(refresh_global_shortcuts().ok());
}

TEST_F(GlobalShortcutsTest, ReRegistrationWithoutAnInstalledWindowSideDoesNothing) {
  side_.reset();
  EXPECT_TRUE(shortcuts_.registered().empty());
  reregister_installed_global_shortcuts();
  EXPECT_TRUE(shortcuts_.registered().empty());
}

// --- snippet hotkeys

TEST_F(GlobalShortcutsTest, ASnippetHotkeyInsertsItsSnippetAfterTheModifiersHadTimeToBeReleased) {
  set_snippets({snippet_with_hotkey("on", "Ctrl+Alt+1"), snippet_with_hotkey("off", "Ctrl+Alt+2", false),
                snippet_with_hotkey("bad", "Ctrl+Nope"), snippet_with_hotkey("blank", ""),
                snippet_with_hotkey("none", std::nullopt)});
  ASSERT_TRUE(side_->register_global_shortcuts().empty());
  EXPECT_TRUE(is_registered("Ctrl+Alt+1"));
  EXPECT_TRUE(is_registered("Ctrl+Alt+2"));  // disabled for typing, not for its hotkey
  EXPECT_EQ(diagnostics("shortcut"), std::vector<std::string>{"setup starting shortcuts registration"});

  const auto notepad = platform_->sim()->create_app({.exe_name = "notepad.exe"});
  ASSERT_TRUE(press("Ctrl+Alt+2"));
  EXPECT_EQ(services::previous_foreground_window(), notepad.window);
  EXPECT_EQ(effects().insert_sounds, 1);
  EXPECT_TRUE(effects().substitutions.empty());  // the clock has not moved

  timers_->advance(kSnippetHotkeyDelay);
  ASSERT_TRUE(eventually([&] { return !effects().substitutions.empty(); }));
  settle_timers();
  const std::vector<trigger::SubstitutionRequest> requests = effects().substitutions;
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].snippet, snippet_with_hotkey("off", "Ctrl+Alt+2", false));
  EXPECT_TRUE(requests[0].is_manual);
  EXPECT_FALSE(requests[0].trailing_space);
  EXPECT_FALSE(requests[0].dry_run);
  EXPECT_EQ(effects().insert_sounds, 1);  // the release did nothing
}

// --- password generator

TEST(PasswordOptionsFromPreferences, ClampsTheLengthAndTurnsEveryGroupOnWhenAllAreOff) {
  struct Case {
    std::map<std::string, std::string, std::less<>> stored;
    std::int64_t length;
    std::array<bool, 4> groups;  // upper, lower, numbers, symbols
  };
  const Case cases[] = {
      {{}, 16, {true, true, true, true}},
      {{{"password_gen_length", "5"}}, 8, {true, true, true, true}},
      {{{"password_gen_length", "100"}}, 64, {true, true, true, true}},
      {{{"password_gen_length", "x"}}, 16, {true, true, true, true}},
      {{{"password_gen_length", "+20"}}, 20, {true, true, true, true}},
      {{{"password_gen_length", " 20"}}, 16, {true, true, true, true}},
      {{{"password_gen_length", "-20"}}, 16, {true, true, true, true}},
      {{{"password_gen_length", "+"}}, 16, {true, true, true, true}},
      {{{"password_gen_length", "99999999999999999999999"}}, 16, {true, true, true, true}},
      {{{"password_gen_use_symbols", "false"}, {"password_gen_use_upper", "FALSE"}},
       16,
       {true, true, true, false}},
      {{{"password_gen_use_upper", "false"},
        {"password_gen_use_lower", "false"},
        {"password_gen_use_numbers", "false"},
        {"password_gen_use_symbols", "false"}},
       16,
       {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.stored));
    const mfa::PasswordGeneratorOptions options =
        password_options_from_preferences([&](std::string_view key) -> std::optional<std::string> {
          auto found = c.stored.find(key);
          return found == c.stored.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
    EXPECT_EQ(options.mode, "random");
    EXPECT_EQ(options.length, c.length);
    EXPECT_EQ((std::array<bool, 4>{options.uppercase, options.lowercase, options.numbers, options.symbols}),
              c.groups);
    EXPECT_FALSE(options.words || options.separator);
  }
}

TEST_F(GlobalShortcutsTest, ThePasswordIsTypedLeftOnTheClipboardUnrecordedAndTakenAwayThirtySecondsLater) {
  set_preferences({{"password_gen_length", "5"},
                   {"password_gen_use_upper", "false"},
                   {"password_gen_use_lower", "false"},
                   {"password_gen_use_numbers", "false"},
                   {"password_gen_use_symbols", "false"}});
  ASSERT_TRUE(side_->register_global_shortcuts().empty());
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(press("Ctrl+Alt+P"));
  runtime_.wait_idle();
  const std::string logged = ::testing::internal::GetCapturedStderr();

  const ShortcutEffects done = effects();
  ASSERT_EQ(done.injected.size(), 1u);
  const std::string password = done.injected[0];
  ASSERT_EQ(password.size(), 8u);
  for (std::string_view group :
       {"ABCDEFGHJKLMNPQRSTUVWXYZ", "abcdefghijkmnopqrstuvwxyz", "23456789", "!@#$%^&*()_+-=[]{}|;:,.<>?"})
    EXPECT_NE(password.find_first_of(group), std::string::npos) << group;
  EXPECT_EQ(clipboard_text(), password);
  EXPECT_TRUE(clipboard::is_own_clipboard_write(platform_->clipboard().sequence_number()));
  EXPECT_EQ(
      done.notifications,
      (std::vector<std::pair<std::string, std::string>>{
          {"Password Generated & Injected",
           "A secure 8-character password has been typed and copied to your clipboard. It will be cleared in "
           "30 seconds."}}));
  EXPECT_NE(
      logged.find("[INFO] [tavrelo_lib::setup::shortcuts] [SHORTCUT] Password generated, injecting into "
                  "active window and copied to clipboard\n"),
      std::string::npos)
      << logged;
  EXPECT_EQ(logged.find(password), std::string::npos);

  timers_->advance(mfa::kPasswordClipboardLifetime - 1s);
  settle_timers();
  EXPECT_EQ(clipboard_text(), password);
  timers_->advance(1s);
  settle_timers();
  EXPECT_EQ(clipboard_text(), "");
}

TEST_F(GlobalShortcutsTest, APasswordTheUserHasCopiedOverStaysUntouchedAndOneStillWaitingGoesAtExit) {
  ASSERT_TRUE(side_->register_global_shortcuts().empty());
  ASSERT_TRUE(press("Ctrl+Alt+P"));
  runtime_.wait_idle();
  ASSERT_TRUE(platform_->sim()->set_clipboard_text("the user's own copy").ok());
  timers_->advance(mfa::kPasswordClipboardLifetime);
  settle_timers();
  EXPECT_EQ(clipboard_text(), "the user's own copy");

  ASSERT_TRUE(press("Ctrl+Alt+P"));
  runtime_.wait_idle();
  const std::string password = effects().injected.back();
  ASSERT_EQ(clipboard_text(), password);
  side_.reset();  // the program ends before the 30 s are up
  EXPECT_EQ(clipboard_text(), "");
}

TEST_F(GlobalShortcutsTest, AClipboardThatCannotBeWrittenEndsTheGenerationWithAWarning) {
  ASSERT_TRUE(side_->register_global_shortcuts().empty());
  platform_->sim()->lock_clipboard(1);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(press("Ctrl+Alt+P"));
  runtime_.wait_idle();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("[WARN] [tavrelo_lib::setup::shortcuts] [SHORTCUT] Password generation failed: " +
                        std::string(mfa::kPasswordClipboardWriteFailed) + "\n"),
            std::string::npos)
      << logged;
  EXPECT_TRUE(effects().injected.empty());
  EXPECT_TRUE(effects().notifications.empty());
}

// --- speech, bypass and the rows this build lacks

TEST_F(GlobalShortcutsTest, SpeechShortcutsRegisterTheirCtrlFormAndLogTheTextAsStored) {
  set_preferences({{"speech_shortcut_dictate", "  CmdOrCtrl+Shift+9 "},
                   {"speech_shortcut_translate", "   "},
                   {"speech_shortcut_ask_anything", "Ctrl+Nope"}});
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(side_->register_global_shortcuts().empty());
  std::string logged = ::testing::internal::GetCapturedStderr();

  EXPECT_TRUE(is_registered("Ctrl+Shift+9"));
  EXPECT_TRUE(is_registered("Ctrl+Alt+T"));
  EXPECT_FALSE(is_registered("Ctrl+Alt+A"));
  EXPECT_TRUE(is_registered("Ctrl+Alt+R"));
  for (const std::string line :
       {"[INFO] [SPEECH] Registered global dictation shortcut: '  CmdOrCtrl+Shift+9 '\n",
        "[INFO] [SPEECH] Registered global translation shortcut: 'CommandOrControl+Alt+T'\n",
        "[INFO] [SPEECH] Registered global read aloud shortcut: 'CommandOrControl+Alt+R'\n"})
    EXPECT_NE(logged.find(line), std::string::npos) << line << logged;
  EXPECT_EQ(logged.find("ask anything"), std::string::npos) << logged;

  // Dictation starts a voice session (a quick tap keeps it recording).
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(press("Ctrl+Shift+9"));
  logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(speech::audio_recorder().recording());
  EXPECT_EQ(speech::speech_session_state().active_mode(), speech::SpeechMode::dictate);
  EXPECT_NE(logged.find("[INFO] [SPEECH] Voice recording session started successfully"), std::string::npos)
      << logged;
  EXPECT_EQ(logged.find("is not available"), std::string::npos) << logged;
  speech::speech_session_state().clear_active_mode();
  (void)speech::audio_recorder().stop();
}

TEST_F(GlobalShortcutsTest, ReadAloudReadsTheClipboardOrTheInstructionInTheOverlayPopUp) {
  ASSERT_TRUE(side_->register_global_shortcuts().empty());
  auto stream = events_.subscribe("speech-overlay");
  const auto read_aloud = [&] {
    EXPECT_TRUE(press("Ctrl+Alt+R"));
    runtime_.wait_idle();
    main_.run_pending();
    std::vector<Json> started;
    for (const host::PageEvent& event : drain(*stream))
      if (event.name == "speech://read-aloud-start") started.push_back(event.payload);
    return started;
  };

  const std::vector<Json> nothing_copied = read_aloud();
  ASSERT_EQ(nothing_copied.size(), 1u);
  EXPECT_EQ(nothing_copied[0]["text"], std::string(speech::kNothingHighlightedInstruction));
  EXPECT_EQ(nothing_copied[0]["word_count"], 16);
  EXPECT_TRUE(visible("speech-overlay"));
  EXPECT_EQ(windows_.inner_size("speech-overlay").value(), (host::PhysicalSize{780, 520}));

  ASSERT_TRUE(platform_->sim()->set_clipboard_text("\tthe copied words ").ok());
  const std::vector<Json> copied = read_aloud();
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0]["text"], "the copied words");
  EXPECT_EQ(copied[0]["word_count"], 3);
}

TEST_F(GlobalShortcutsTest, EveryRegistrationReloadsTheSpeechSettingsAndPurgesWithTheirPeriod) {
  speech::forget_speech_settings_for_testing();
  set_preferences({{"speech_shortcut_dictate", "Ctrl+Shift+8"},
                   {"speech_retention_period", "1_week"},
                   {"speech_soundpack", "soft_pop"},
                   {"speech_interaction_sounds_enabled", "false"}});
  ASSERT_TRUE(side_->register_global_shortcuts().empty());
  EXPECT_TRUE(is_registered("Ctrl+Shift+8"));
  EXPECT_EQ(effects().speech_purges, std::vector<std::string>{"1_week"});
  EXPECT_EQ(speech::get_speech_settings().retention_period, "1_week");
  EXPECT_EQ(speech::feedback_soundpack(), "soft_pop");
  EXPECT_TRUE(speech::feedback_muted());

  set_preferences({{"speech_shortcut_dictate", "Ctrl+Shift+7"}});
  side_->reregister_global_shortcuts();
  EXPECT_TRUE(is_registered("Ctrl+Shift+7"));
  EXPECT_FALSE(is_registered("Ctrl+Shift+8"));
  EXPECT_EQ(effects().speech_purges, (std::vector<std::string>{"1_week", "24_hours"}));
  EXPECT_EQ(speech::get_speech_settings().shortcut_dictate, "Ctrl+Shift+7");
  EXPECT_FALSE(speech::feedback_muted());
  speech::forget_speech_settings_for_testing();
  speech::set_feedback_soundpack("");
}

TEST_F(GlobalShortcutsTest, EachBypassPressFlipsTheSwitchWithTheToggleSound) {
  ASSERT_TRUE(side_->register_global_shortcuts().empty());
  ASSERT_FALSE(shortcut_bypass_active().load());
  ASSERT_TRUE(press("Ctrl+Alt+S"));
  EXPECT_TRUE(shortcut_bypass_active().load());
  ASSERT_TRUE(press("Shift+Esc"));
  EXPECT_FALSE(shortcut_bypass_active().load());
  EXPECT_EQ(effects().toggle_sounds, 2);
}

TEST(QuotedList, QuotesEachTextWithItsQuotesAndBackslashesEscaped) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "[]"},
      {{"a"}, "[\"a\"]"},
      {{"a", "b"}, "[\"a\", \"b\"]"},
      {{"k='say \"hi\"\\' failed"}, "[\"k='say \\\"hi\\\"\\\\' failed\"]"},
  };
  for (const auto& [texts, expected] : cases) EXPECT_EQ(quoted_list(texts), expected);
}

}  // namespace
}  // namespace tavrelo::setup
