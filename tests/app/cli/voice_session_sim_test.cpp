#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_model_server.h"
#include "support/sim_program_fixture.h"

// Voice sessions as the real program runs them on the simulated desktop: the speech shortcuts,
// the page's transcript pushes, the action's typing and the corrections that follow it.
namespace tavrelo::testing {
namespace {

using nlohmann::json;

constexpr const char* kFinalPush =
    R"(invoke speech_sync_live_transcription {"transcription": "jam titik dua tiga", "finalized": true})";

class VoiceSessionSim : public SimProgramTest {
 protected:
  void SetUp() override {
    invoke("set_preference", {{"key", "ollama_url"}, {"value", server_.base_url()}});
    invoke("set_preference", {{"key", "text_model"}, {"value", "llama3"}});
  }
  void set_speech(const std::string& field, const std::string& value) {
    invoke("set_preference", {{"key", "speech_" + field}, {"value", value}});
  }
  json history() { return json::parse(invoke("speech_get_history", json::object())).at("entries"); }
  // The refinement requests, apart from the preload at a session's start and the learning after it.
  std::vector<fakes::RecordedRequest> refinements() const {
    std::vector<fakes::RecordedRequest> found;
    for (const auto& request : server_.requests_to("/api/generate")) {
      const json body = request.json();
      if (body.value("prompt", "").starts_with("Raw Spoken Transcription:")) found.push_back(request);
    }
    return found;
  }

  fakes::FakeModelServer server_;
};

TEST_F(VoiceSessionSim, HybridTapKeepsRecordingUntilTheNextPressThenTypes) {
  set_speech("transcription_mode", "verbatim");
  EXPECT_EQ(
      sim(std::string("app notepad.exe\nshortcut ctrl+alt+d\n") + kFinalPush + "\nshortcut ctrl+alt+d\n"),
      "jam : tiga");
  EXPECT_TRUE(refinements().empty());
  const json rows = history();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("entry_type"), "dictation");
  EXPECT_EQ(rows[0].at("category"), "Messaging");

  // A tap alone leaves the session recording: nothing is typed.
  EXPECT_EQ(sim(std::string("app notepad.exe\nshortcut ctrl+alt+d\n") + kFinalPush + "\n"), "");
}

TEST_F(VoiceSessionSim, SmartModeTypesTheModelsRefinement) {
  server_.set_generated_pieces({"Jam tiga", "."});
  EXPECT_EQ(
      sim(std::string("app notepad.exe\nshortcut ctrl+alt+d\n") + kFinalPush + "\nshortcut ctrl+alt+d\n"),
      "Jam tiga.");
  const auto asked = refinements();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].json().at("prompt"), "Raw Spoken Transcription:\njam : tiga");
  EXPECT_EQ(asked[0].json().at("stream"), true);
}

TEST_F(VoiceSessionSim, HeldShortcutEndsOnReleaseAndPushToTalkRestartsOnARepress) {
  set_speech("transcription_mode", "verbatim");
  EXPECT_EQ(sim(std::string("app notepad.exe\nshortcut-down ctrl+alt+d\n") + kFinalPush +
                "\nwait 400\nshortcut-up ctrl+alt+d\n"),
            "jam : tiga");

  set_speech("trigger_mode", "push_to_talk");
  EXPECT_EQ(sim("app notepad.exe\nshortcut-down ctrl+alt+d\n"
                "invoke speech_sync_live_transcription {\"transcription\": \"first\"}\n"
                "shortcut-down ctrl+alt+d\n"
                "invoke speech_sync_live_transcription {\"transcription\": \"second\", \"finalized\": true}\n"
                "shortcut-up ctrl+alt+d\n"),
            "second");
  EXPECT_EQ(history().size(), 2u) << "the abandoned session is never finished";
}

TEST_F(VoiceSessionSim, KeysTypedAfterADictationAreCounted) {
  set_speech("transcription_mode", "verbatim");
  // The user types once the text has arrived.
  const std::string dictation = std::string("app notepad.exe\nshortcut ctrl+alt+d\n") + kFinalPush +
                                "\nshortcut ctrl+alt+d\nwait 1000\n";
  // Deletes edit without correcting; a key typed in another window ends the watch at once.
  EXPECT_EQ(sim(dictation + "key home\nkey delete 4\napp other.exe\ntype x\n"), "x");
  json row = history().at(0);
  EXPECT_EQ(row.at("edits_count"), 4);
  EXPECT_EQ(row.at("user_corrected"), false);

  EXPECT_EQ(sim(dictation + "type ok\napp other.exe\ntype x\n"), "x");
  row = history().at(0);
  EXPECT_EQ(row.at("user_corrected"), true);
  const json dictionary = json::parse(invoke("speech_get_dictionary", json::object()));
  EXPECT_TRUE(dictionary.empty()) << dictionary.dump();
}

TEST_F(VoiceSessionSim, NothingHeardTypesNothing) {
  EXPECT_EQ(sim("app notepad.exe\ntype x\nshortcut ctrl+alt+d\n"
                "invoke speech_sync_live_transcription {\"transcription\": \"...\", \"finalized\": true}\n"
                "shortcut ctrl+alt+d\n"),
            "x");
  EXPECT_TRUE(history().empty());
  EXPECT_TRUE(refinements().empty());
}

}  // namespace
}  // namespace tavrelo::testing
