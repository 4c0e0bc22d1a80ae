#include "desktop/feedback_sounds/sound_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "desktop/feedback_sounds/sound_files.h"
#include "platform/audio_codec.h"
#include "support/temp_dir.h"

namespace tavrelo::services {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file decodes to a short mono sound, and no two sound alike.
void expect_six_distinct_short_sounds(const fs::path& folder) {
  std::set<std::vector<float>> distinct;
  for (const SoundSlot slot : kSoundSlots) {
    SCOPED_TRACE(std::string(file_name(slot)));
    auto sound =
        platform::decode_ogg_vorbis(file_bytes(folder / file_name(slot)), std::string(file_name(slot)));
    ASSERT_TRUE(sound.ok()) << sound.error_text();
    EXPECT_EQ(sound->name, file_name(slot));
    EXPECT_EQ(sound->sample_rate, sound_tool::kSampleRate);
    EXPECT_EQ(sound->channels, 1);
    const double seconds = static_cast<double>(sound->samples.size()) / sound->sample_rate;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 0.5);
    distinct.insert(sound->samples);
  }
  EXPECT_EQ(distinct.size(), kSoundSlots.size());
}

TEST(SoundFilesTest, TheSynthesisedFilesDecodeBackToSixDistinctShortSounds) {
  tavrelo::testing::TempDir folder;
  tavrelo::testing::write_sound_files(folder.path());
  expect_six_distinct_short_sounds(folder.path());
}

TEST(SoundFilesTest, TheBuildPlacesTheSoundsInResourcesBesideTheProgram) {
  expect_six_distinct_short_sounds(fs::path(TAVRELO_BINARY).parent_path() / "resources");
}

TEST(SoundFilesTest, DecodingRefusesWhatIsNotAnOggVorbisStream) {
  const std::string text = "OggS but not really a stream";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  EXPECT_EQ(platform::decode_ogg_vorbis(bytes, "x").error_text(), "Not an Ogg Vorbis stream");
  EXPECT_EQ(platform::decode_ogg_vorbis({}, "x").error_text(), "Not an Ogg Vorbis stream");
}

TEST(SoundStoreTest, EachReadableFileFillsItsSlotAndAMissingOneLeavesItEmpty) {
  tavrelo::testing::TempDir folder;
  tavrelo::testing::write_sound_files(folder.path(), SoundSlot::water);
  fs::remove(folder / "theme_glass.ogg");
  fs::create_directory(folder / "theme_glass.ogg");  // there, but not a file

  const SoundStore store = SoundStore::load(folder.path());
  for (const SoundSlot slot : kSoundSlots) {
    SCOPED_TRACE(std::string(file_name(slot)));
    if (slot == SoundSlot::water || slot == SoundSlot::glass) {
      EXPECT_EQ(store.bytes(slot), nullptr);
    } else {
      ASSERT_NE(store.bytes(slot), nullptr);
      EXPECT_EQ(*store.bytes(slot), file_bytes(folder / file_name(slot)));
    }
  }
  EXPECT_EQ(SoundStore::load(folder / "nowhere").bytes(SoundSlot::snippet), nullptr);
}

TEST(SoundStoreTest, TheStartUpLoadReadsResourcesBesideTheExecutableOnce) {
  const fs::path folder = sound_resources_folder();
  EXPECT_EQ(folder, fs::read_symlink("/proc/self/exe").parent_path() / "resources");

  load_feedback_sounds();
  const SoundStore& store = feedback_sound_store();
  for (const SoundSlot slot : kSoundSlots) {
    ASSERT_NE(store.bytes(slot), nullptr) << file_name(slot);
    EXPECT_EQ(*store.bytes(slot), file_bytes(folder / file_name(slot)));
  }

  // The slots are set once: a later load neither re-reads nor replaces them.
  const SoundBytes first = store.bytes(SoundSlot::glass);
  load_feedback_sounds();
  EXPECT_EQ(feedback_sound_store().bytes(SoundSlot::glass), first);
}

}  // namespace
}  // namespace tavrelo::services
