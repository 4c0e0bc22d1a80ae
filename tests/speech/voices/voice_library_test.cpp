#include "speech/voices/voice_library.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/files/desktop_files.h"
#include "speech/read_aloud/wav_pcm16.h"
#include "speech/speech_commands_fixture.h"
#include "support/sim_platform.h"
#include "utils/random.h"

namespace tavrelo::speech::tests {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A short sound written by libsndfile in `format` (major format and subtype).
void write_sound(const fs::path& path, int format) {
  SF_INFO info{};
  info.samplerate = 16'000;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> samples(16'000);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.3f * static_cast<float>((i % 40) < 20 ? 1 : -1);
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
}

std::vector<std::string> ids_of(const Json& voices) {
  std::vector<std::string> ids;
  for (const Json& voice : voices) ids.push_back(voice["id"]);
  return ids;
}

const std::vector<std::string> kPresetIds = {"system-default", "system-narrator", "system-expressive",
                                             "system-instructional", "system-gentle"};

TEST(VoiceLibrary, PresetFilesComeFromTheResourcesAndAreNeverOverwritten) {
  testing::TempDir temp;
  const VoiceFolders folders{temp / "app" / "voices", temp / "resources"};
  write_file(folders.resources / "s2voices" / "system-default.s2voice", "default voice");
  write_file(folders.resources / "s2voices" / "system-gentle.s2voice", "gentle voice");
  write_file(folders.voices / "system-gentle.s2voice", "kept");

  ::testing::internal::CaptureStderr();
  const std::vector<VoiceProfile> voices = load_voice_profiles(folders);
  const std::string logged = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(file_text(folders.voices / "system-default.s2voice"), "default voice");
  EXPECT_EQ(file_text(folders.voices / "system-gentle.s2voice"), "kept");
  EXPECT_NE(logged.find("Installed preset voice profile system-default"), std::string::npos) << logged;
  for (const char* missing : {"system-narrator", "system-expressive", "system-instructional"}) {
    EXPECT_FALSE(fs::exists(folders.voices / (std::string(missing) + ".s2voice")));
    EXPECT_NE(logged.find("[WARN]"), std::string::npos) << logged;
    EXPECT_NE(
        logged.find(std::string("Preset voice profile ") + missing + " not bundled (" +
                    (folders.resources / "s2voices" / (std::string(missing) + ".s2voice")).string() + "): "),
        std::string::npos)
        << logged;
  }
  ASSERT_EQ(voices.size(), 5u);
  const Json first = json::write_value(voices[0]);
  EXPECT_EQ(
      first.dump(),
      R"({"id":"system-default","name":"Default Native Voice","is_preset":true,"gender":"neutral",)"
      R"("description":"Natural native system voice with high clarity for everyday reading, dictation, )"
      R"(and conversational AI.","sample_audio_path":null,"created_at":1700000000000,)"
      R"("tags":["native","default","system"]})");
  EXPECT_EQ(ids_of(json::write_value(voices)), kPresetIds);
}

// The voice commands with the program's folders: voices in the simulated desktop's application
// data folder, resources beside the test program (with no preset files in them).
class VoiceCommandsTest : public SpeechCommandsTest {
 protected:
  VoiceCommandsTest() {
    files::set_desktop_files({std::shared_ptr<platform::Opener>(desktop_, &desktop_->opener()),
                              std::shared_ptr<platform::KnownFolders>(desktop_, &desktop_->known_folders())});
  }
  ~VoiceCommandsTest() override { files::set_desktop_files({}); }

  fs::path voices() const {
    return desktop_folder_ / "profile" / "AppData" / "Roaming" / "com.quorvintalmeshadex.tavrelo" / "voices";
  }
  Json clone(const fs::path& audio, std::string name = "My voice") {
    return ok(
        "speech_clone_voice_profile",
        {{"name", name}, {"gender", " free text "}, {"description", ""}, {"audioPath", audio.string()}});
  }
  Result<Json> clone_error(const std::string& audio) {
    return call("speech_clone_voice_profile",
                {{"name", "n"}, {"gender", "g"}, {"description", "d"}, {"audioPath", audio}});
  }
  std::vector<std::string> wav_files() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(voices(), error))
      if (entry.path().extension() == ".wav") names.push_back(entry.path().filename());
    return names;
  }

  testing::TempDir desktop_folder_;
  std::shared_ptr<platform::Platform> desktop_ = testing::make_sim_platform(desktop_folder_, clock_);
};

TEST_F(VoiceCommandsTest, AFreshListIsTheFivePresets) {
  ::testing::internal::CaptureStderr();
  const Json listed = ok("speech_get_voice_profiles");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ids_of(listed), kPresetIds);
  EXPECT_EQ(listed[1]["name"], "Narrator (Deep & Authoritative)");
  EXPECT_EQ(listed[4]["tags"], Json::array({"gentle", "storytelling", "system"}));
  EXPECT_TRUE(fs::is_directory(voices()));
  EXPECT_NE(logged.find("Preset voice profile system-gentle not bundled"), std::string::npos) << logged;
}

TEST_F(VoiceCommandsTest, ACloneIsStoredAsWavListedAndDeleted) {
  const fs::path mp3 = temp_ / "my-voice.mp3";
  write_sound(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  const Json profile = clone(mp3);
  const std::string id = profile["id"];
  ASSERT_EQ(id.rfind("cloned-", 0), 0u);
  EXPECT_TRUE(is_uuid_text(id.substr(7)));
  EXPECT_EQ(profile["name"], "My voice");
  EXPECT_EQ(profile["gender"], " free text ") << "neither trimmed nor checked";
  EXPECT_EQ(profile["is_preset"], false);
  EXPECT_EQ(profile["tags"], Json::array({"custom", "cloned"}));
  EXPECT_EQ(profile["created_at"], now_ms());
  const fs::path copy = voices() / (id + ".wav");
  EXPECT_EQ(profile["sample_audio_path"], copy.string());
  EXPECT_EQ(file_text(copy), file_text(mp3)) << "copied unchanged";
  EXPECT_EQ(file_text(voices() / "custom_voices.json").rfind("[\n  {\n    \"id\": \"" + id + "\"", 0), 0u);

  const Json listed = ok("speech_get_voice_profiles");
  ASSERT_EQ(listed.size(), 6u);
  EXPECT_EQ(listed[5], profile);

  EXPECT_EQ(ok("speech_delete_voice_profile", {{"voiceId", id}}), true);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(ids_of(ok("speech_get_voice_profiles")), kPresetIds);
  EXPECT_EQ(ok("speech_delete_voice_profile", {{"voiceId", id}}), false);
}

TEST_F(VoiceCommandsTest, PresetsAndUnknownIdsAreNotDeleted) {
  EXPECT_EQ(ok("speech_delete_voice_profile", {{"voiceId", "system-default"}}), false) << "no list yet";
  const fs::path wav = temp_ / "voice.flac";
  write_sound(wav, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  clone(wav);
  const std::string before = file_text(voices() / "custom_voices.json");
  EXPECT_EQ(ok("speech_delete_voice_profile", {{"voiceId", "system-default"}}), false);
  EXPECT_EQ(ok("speech_delete_voice_profile", {{"voiceId", "cloned-unknown"}}), false);
  EXPECT_EQ(file_text(voices() / "custom_voices.json"), before);
}

TEST_F(VoiceCommandsTest, CloneTakesOnlyARegularSoundFile) {
  const fs::path sound = temp_ / "voice.wav";
  write_sound(sound, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  fs::create_symlink(sound, temp_ / "link.wav");
  write_file(temp_ / "notes.wav", "not a sound at all");
  fs::create_directories(temp_ / "folder.wav");
  std::ofstream(temp_ / "huge.wav").close();
  fs::resize_file(temp_ / "huge.wav", kMaxReferenceAudioBytes + 1);

  struct Case {
    fs::path path;
    std::string error_start;
  };
  const Case cases[] = {
      {temp_ / "missing.wav", "Source reference audio not found: " + (temp_ / "missing.wav").string()},
      {"", "Source reference audio not found: "},
      {temp_ / "link.wav", "Failed to copy reference audio: the file is a symbolic link"},
      {temp_ / "folder.wav", "Failed to copy reference audio: not a regular file"},
      {temp_ / "huge.wav", "Failed to copy reference audio: the file is larger than 50 MB"},
      {temp_ / "notes.wav", "Failed to copy reference audio: not an audio file ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const Result<Json> cloned = clone_error(c.path.string());
    ASSERT_FALSE(cloned.ok());
    EXPECT_EQ(cloned.error_text().substr(0, c.error_start.size()), c.error_start) << cloned.error_text();
  }
  EXPECT_TRUE(wav_files().empty()) << "nothing copied";
  EXPECT_FALSE(fs::exists(voices() / "custom_voices.json"));
}

TEST_F(VoiceCommandsTest, AListWithoutTagsReadsAsNoCustomVoices) {
  write_file(
      voices() / "custom_voices.json",
      R"([{"id":"cloned-x","name":"n","is_preset":false,"gender":"g","description":"d","created_at":1}])");
  EXPECT_EQ(ids_of(ok("speech_get_voice_profiles")), kPresetIds);
  write_file(
      voices() / "custom_voices.json",
      R"([{"id":"cloned-x","name":"n","is_preset":false,"gender":"g","description":"d","created_at":1,)"
      R"("tags":[]}])");
  EXPECT_EQ(ok("speech_get_voice_profiles").size(), 6u) << "sample_audio_path may be missing";
}

TEST_F(VoiceCommandsTest, DeleteRemovesOnlyTheClonesOwnRecording) {
  const fs::path outside = temp_ / "precious.wav";
  write_file(outside, "keep me");
  const std::string clone_id = "cloned-0b3a9b0e-3c1f-4d6a-9f51-2f6b0c1d2e3f";
  write_file(voices() / (clone_id + ".wav"), "recording");
  write_file(voices() / "cloned-..wav", "not a clone's");
  const Json list = Json::array({
      {{"id", clone_id},
       {"name", "n"},
       {"is_preset", false},
       {"gender", "g"},
       {"description", "d"},
       {"sample_audio_path", outside.string()},
       {"created_at", 1},
       {"tags", Json::array()}},
      {{"id", "cloned-."},
       {"name", "n"},
       {"is_preset", false},
       {"gender", "g"},
       {"description", "d"},
       {"sample_audio_path", outside.string()},
       {"created_at", 1},
       {"tags", Json::array()}},
  });
  write_file(voices() / "custom_voices.json", list.dump());

  EXPECT_EQ(ok("speech_delete_voice_profile", {{"voiceId", clone_id}}), true);
  EXPECT_FALSE(fs::exists(voices() / (clone_id + ".wav")));
  EXPECT_EQ(ok("speech_delete_voice_profile", {{"voiceId", "cloned-."}}), true);
  EXPECT_TRUE(fs::exists(voices() / "cloned-..wav")) << "not an id this program gives";
  EXPECT_EQ(file_text(outside), "keep me") << "the stored path is never followed";
  EXPECT_EQ(file_text(voices() / "custom_voices.json"), "[]");
}

}  // namespace
}  // namespace tavrelo::speech::tests
