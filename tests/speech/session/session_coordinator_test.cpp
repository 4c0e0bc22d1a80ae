#include "speech/session/session_coordinator.h"

#include <gtest/gtest.h>

#include <thread>

namespace tavrelo::speech {
namespace {

using namespace std::chrono_literals;

// Records what the machine asked for; spawned work runs on threads the test joins with `drain`.
class RecordingHost final : public SpeechSessionHost {
 public:
  DictationSettings current_settings;

  DictationSettings settings() override { return current_settings; }
  void remember_previous_foreground() override { note("remember"); }
  void post_show_overlay(std::uint64_t id, SpeechMode mode, const std::string& lang) override {
    note("show " + std::to_string(id) + " " + std::string(speech_mode_name(mode)) + " " + lang);
  }
  void post_hide_overlay_if_current(std::uint64_t id) override { note("hide " + std::to_string(id)); }
  void emit(std::string_view event, const Json& payload) override {
    note(std::string(event) + " " + payload.dump());
  }
  void play_cue(std::uint8_t cue) override { note("cue " + std::to_string(cue)); }
  void preload_refinement_model(const DictationSettings&) override { note("preload"); }
  void run_action(const FinishedSession& session) override {
    note("action " + std::to_string(session.session_id) + " " + std::string(speech_mode_name(session.mode)) +
         " [" + session.transcript + "] " + std::to_string(session.duration_ms) + "ms");
  }
  void spawn(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    threads_.emplace_back(std::move(work));
  }

  void drain() {
    std::vector<std::jthread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
  }
  std::vector<std::string> take_notes() {
    std::lock_guard lock(mutex_);
    return std::exchange(notes_, {});
  }

 private:
  void note(std::string line) {
    std::lock_guard lock(mutex_);
    notes_.push_back(std::move(line));
  }
  std::mutex mutex_;
  std::vector<std::string> notes_;
  std::vector<std::jthread> threads_;
};

class SessionCoordinatorTest : public ::testing::Test {
 protected:
  ~SessionCoordinatorTest() override { host_.drain(); }

  void press(SpeechMode mode = SpeechMode::dictate) { coordinator_.handle_speech_shortcut(mode, false); }
  void release(SpeechMode mode = SpeechMode::dictate) { coordinator_.handle_speech_shortcut(mode, true); }
  // Lets every finishing step waiting for a final transcript run out its wait.
  void finish_all() {
    clock_->advance(kFinalTranscriptWait);
    host_.drain();
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  RecordingHost host_;
  SpeechSessionState state_{clock_};
  AudioRecorder recorder_{clock_, [this](std::uint8_t cue) { host_.play_cue(cue); }};
  SpeechSessionCoordinator coordinator_{host_, state_, recorder_, clock_};
};

TEST_F(SessionCoordinatorTest, TriggerModesDecideWhichEventsEndASession) {
  struct Step {
    bool released;
    SpeechMode mode;
    std::chrono::milliseconds after;
  };
  struct Case {
    const char* trigger_mode;
    std::vector<Step> steps;
    std::uint64_t sessions_started;
    bool still_recording;
  };
  constexpr auto d = SpeechMode::dictate;
  constexpr auto t = SpeechMode::translate;
  const Case cases[] = {
      {"hybrid", {{false, d, 0ms}, {true, d, 349ms}}, 1, true},                   // a tap keeps recording
      {"hybrid", {{false, d, 0ms}, {true, d, 349ms}, {false, d, 2s}}, 1, false},  // ...until pressed again
      {"hybrid", {{false, d, 0ms}, {true, d, 350ms}}, 1, false},                  // a hold ends on release
      {"push_to_talk", {{false, d, 0ms}, {true, d, 10ms}}, 1, false},
      {"push_to_talk", {{false, d, 0ms}, {false, d, 10ms}}, 2, true},  // a re-press starts anew
      {"toggle", {{false, d, 0ms}, {true, d, 2s}, {false, d, 10ms}}, 1, false},
      {"press_to_toggle", {{false, d, 0ms}, {false, t, 10ms}}, 2, true},  // another shortcut
      {"toggle", {{true, d, 0ms}}, 0, false},                             // a lone release
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.trigger_mode) + " case with " + std::to_string(c.steps.size()) + " steps");
    host_.current_settings.trigger_mode = c.trigger_mode;
    const std::uint64_t before = state_.current_session_id();
    for (const Step& step : c.steps) {
      clock_->advance(step.after);
      coordinator_.handle_speech_shortcut(step.mode, step.released);
    }
    EXPECT_EQ(state_.current_session_id() - before, c.sessions_started);
    EXPECT_EQ(recorder_.recording(), c.still_recording);
    EXPECT_EQ(state_.active_mode().has_value(), c.still_recording);
    // Close whatever is open before the next case.
    if (recorder_.recording()) {
      host_.current_settings.trigger_mode = "toggle";
      press(*state_.active_mode());
    }
    finish_all();
  }
}

TEST_F(SessionCoordinatorTest, AStartRemembersTheTargetPreloadsAndShowsTheBar) {
  host_.current_settings.translation_target_lang = "de";
  press(SpeechMode::translate);
  host_.drain();
  // The preload runs on a thread of its own, so it may come before or after the bar is shown.
  std::vector<std::string> notes = host_.take_notes();
  const auto preloads = std::erase(notes, "preload");
  EXPECT_EQ(preloads, 1U);
  EXPECT_EQ(notes, (std::vector<std::string>{"remember", "cue 0", "show 1 translate de"}));

  host_.current_settings.trigger_mode = "push_to_talk";
  press(SpeechMode::ask_anything);  // no preload for questions
  host_.current_settings.transcription_mode = "verbatim";
  press(SpeechMode::dictate);  // nor in verbatim mode
  host_.drain();
  for (const std::string& note : host_.take_notes()) EXPECT_NE(note, "preload");
}

TEST_F(SessionCoordinatorTest, AFinalizationEndsTheWaitAndTheActionGetsTheFinalText) {
  host_.current_settings.trigger_mode = "toggle";
  host_.current_settings.transcription_mode = "verbatim";  // no preload among the notes
  press();
  const std::uint64_t id = state_.current_session_id();
  state_.apply_push({"titik", id, std::nullopt, false});
  clock_->advance(1200ms);
  press();
  state_.apply_push({"titik dua", id, RecognitionAlternatives{{"titik dua"}}, true});
  host_.drain();  // no clock advance: only the finalization can have ended the wait
  const auto notes = host_.take_notes();
  const std::vector<std::string> tail(notes.end() - 6, notes.end());
  EXPECT_EQ(
      tail,
      (std::vector<std::string>{
          R"(speech://recording-state {"active":false,"mode":"dictate","target_lang":"id","session_id":1})",
          R"(speech://refinement-state {"refining":true,"mode":"dictate","session_id":1})",
          "action 1 dictate [titik dua] 1200ms", "cue 2",
          R"(speech://refinement-state {"refining":false,"mode":"dictate","session_id":1})", "hide 1"}));
}

TEST_F(SessionCoordinatorTest, NothingMeaningfulPlaysTheCueAndClosesWithoutAnAction) {
  host_.current_settings.trigger_mode = "toggle";
  host_.current_settings.transcription_mode = "verbatim";
  press();
  state_.apply_push({"...", std::nullopt, std::nullopt, false});
  host_.take_notes();
  press();
  finish_all();
  EXPECT_EQ(
      host_.take_notes(),
      (std::vector<std::string>{
          "cue 1",
          R"(speech://recording-state {"active":false,"mode":"dictate","target_lang":"id","session_id":1})",
          "cue 4", R"(speech://refinement-state {"refining":false,"mode":"dictate","session_id":1})",
          "hide 1"}));
}

TEST_F(SessionCoordinatorTest, ASupersededSessionNeitherActsNorHides) {
  host_.current_settings.trigger_mode = "toggle";
  press();
  state_.apply_push({"first words", std::nullopt, std::nullopt, false});
  press();  // ends session 1; its finishing step waits for a final transcript
  host_.take_notes();
  press();  // session 2 starts and ends session 1's wait
  host_.drain();
  const auto notes = host_.take_notes();
  EXPECT_NE(std::find(notes.begin(), notes.end(),
                      R"(speech://refinement-state {"refining":true,"mode":"dictate","session_id":1})"),
            notes.end());
  for (const std::string& note : notes) {
    EXPECT_EQ(note.rfind("action", 0), std::string::npos) << note;
    EXPECT_NE(note, "hide 1");
    EXPECT_NE(note, "cue 2");
  }
  EXPECT_TRUE(recorder_.recording());
}

TEST_F(SessionCoordinatorTest, AQuestionLeavesTheOverlayOpen) {
  host_.current_settings.trigger_mode = "toggle";
  press(SpeechMode::ask_anything);
  state_.apply_push({"what is two plus two", std::nullopt, std::nullopt, true});
  press(SpeechMode::ask_anything);
  host_.drain();
  const auto notes = host_.take_notes();
  EXPECT_EQ(notes.back(),
            R"(speech://refinement-state {"refining":false,"mode":"ask_anything","session_id":1})");
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "action 1 ask_anything [what is two plus two] 0ms"), 1);
}

TEST(MeaningfulTranscript, NeedsALetterOrNumberInAnyScript) {
  EXPECT_FALSE(is_meaningful_transcript(" ... ?! "));
  EXPECT_FALSE(is_meaningful_transcript(""));
  EXPECT_TRUE(is_meaningful_transcript("ok"));
  EXPECT_TRUE(is_meaningful_transcript("\u4f60\u597d"));
  EXPECT_TRUE(is_meaningful_transcript(" 7 "));
}

}  // namespace
}  // namespace tavrelo::speech
