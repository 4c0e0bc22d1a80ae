#include "desktop/feedback_sounds/feedback_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "database/runtime_settings.h"
#include "desktop/feedback_sounds/sound_files.h"
#include "platform/sim/sim_desktop.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"

namespace tavrelo::services {
namespace {

using namespace std::chrono_literals;

// The sounds play on a simulated desktop, whose audio output records each sound it is given and
// plays it in clock time: a sound keeps its thread until the manual clock has moved past its end.
class FeedbackSoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    complete_ = std::make_unique<tavrelo::testing::TempDir>();
    without_water_ = std::make_unique<tavrelo::testing::TempDir>();
    tavrelo::testing::write_sound_files(complete_->path());
    tavrelo::testing::write_sound_files(without_water_->path(), SoundSlot::water);
  }
  static void TearDownTestSuite() {
    complete_.reset();
    without_water_.reset();
  }
  ~FeedbackSoundsTest() override { database::runtime_settings().reset(); }

  std::shared_ptr<FeedbackSounds> make_sounds(bool without_water = false) {
    const auto& folder = without_water ? *without_water_ : *complete_;
    return std::make_shared<FeedbackSounds>(SoundStore::load(folder.path()), platform_->audio(), clock_,
                                            [this](std::string_view key) -> std::optional<std::string> {
                                              return key == "sound_theme" ? theme_ : std::nullopt;
                                            });
  }

  std::vector<std::string> played_names() {
    std::vector<std::string> names;
    for (const auto& sound : desktop_->played_sounds()) names.push_back(sound.name);
    return names;
  }

  // Moves the clock on until every started sound has played out (bounded).
  void play_out(const FeedbackSounds& sounds) {
    for (int step = 0; step < 2000 && sounds.playing() > 0; ++step) {
      clock_->advance(10ms);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(sounds.playing(), 0u);
  }

  // Waits (bounded, real time) until the desktop has been given `count` sounds.
  bool wait_for_played(std::size_t count) {
    for (int step = 0; step < 2000; ++step) {
      if (desktop_->played_sounds().size() >= count) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  inline static std::unique_ptr<tavrelo::testing::TempDir> complete_;
  inline static std::unique_ptr<tavrelo::testing::TempDir> without_water_;
  tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<platform::Platform> platform_ = tavrelo::testing::make_sim_platform(temp_, clock_);
  platform::sim::SimDesktop* desktop_ = platform_->sim();
  std::optional<std::string> theme_;
};

TEST_F(FeedbackSoundsTest, TheSwitchTheExactThemeAndTheFilesPresentChooseTheSound) {
  enum class Call { insert, clipboard };
  struct Case {
    bool audio_feedback;
    std::optional<std::string> theme;
    bool without_water;
    Call call;
    std::optional<std::string> played;
  };
  const Case cases[] = {
      {true, "glass", false, Call::insert, "theme_glass.ogg"},
      {true, "mechanical", false, Call::insert, "theme_mechanical.ogg"},
      {true, "water", false, Call::insert, "theme_water.ogg"},
      {true, "Glass", false, Call::insert, "sound_snippet.ogg"},
      {true, "", false, Call::insert, "sound_snippet.ogg"},
      {true, "default", false, Call::insert, "sound_snippet.ogg"},
      {true, std::nullopt, false, Call::insert, "sound_snippet.ogg"},
      {true, "silent", false, Call::insert, std::nullopt},
      {true, "silent", false, Call::clipboard, "sound_clipboard.ogg"},  // the theme does not apply
      {false, "glass", false, Call::insert, std::nullopt},
      {false, std::nullopt, false, Call::insert, std::nullopt},
      {false, std::nullopt, false, Call::clipboard, std::nullopt},
      {true, "water", true, Call::insert, std::nullopt},
      {true, "glass", true, Call::insert, "theme_glass.ogg"},
      {true, std::nullopt, true, Call::insert, "sound_snippet.ogg"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "audio_feedback=" << row.audio_feedback << " theme=" << row.theme.value_or("(missing)")
                 << " without_water=" << row.without_water << " clipboard=" << (row.call == Call::clipboard));
    database::runtime_settings().audio_feedback = row.audio_feedback;
    theme_ = row.theme;
    const auto sounds = make_sounds(row.without_water);
    const std::size_t before = played_names().size();
    row.call == Call::insert ? sounds->play_insert_sound() : sounds->play_clipboard_sound();
    play_out(*sounds);
    const auto names = played_names();
    const std::vector<std::string> played(names.begin() + static_cast<std::ptrdiff_t>(before), names.end());
    EXPECT_EQ(played, row.played ? std::vector<std::string>{*row.played} : std::vector<std::string>{});
  }
}

TEST_F(FeedbackSoundsTest, ASoundReachesTheOutputDecodedAndKeepsItsThreadUntilItHasPlayedOut) {
  const auto sounds = make_sounds();
  sounds->play_insert_sound();
  ASSERT_TRUE(wait_for_played(1));
  const auto played = desktop_->played_sounds().front();
  EXPECT_EQ(played.name, "sound_snippet.ogg");
  EXPECT_EQ(played.sample_rate, 44100u);
  EXPECT_EQ(played.channels, 1);
  EXPECT_GT(played.frames, 44100u / 20);
  EXPECT_EQ(sounds->playing(), 1u);  // the clock has not moved: the sound is still playing
  play_out(*sounds);
}

TEST_F(FeedbackSoundsTest, SoundsStartedTogetherPlayAtOnceAndAStopCutsThemShort) {
  const auto sounds = make_sounds();
  sounds->play_insert_sound();
  sounds->play_clipboard_sound();
  // Both reach the output while neither has finished.
  ASSERT_TRUE(wait_for_played(2));
  EXPECT_EQ(sounds->playing(), 2u);
  auto names = played_names();
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"sound_clipboard.ogg", "sound_snippet.ogg"}));

  sounds->stop();  // returns without the clock moving: no sound thread is left
  EXPECT_EQ(sounds->playing(), 0u);
  sounds->play_clipboard_sound();
  EXPECT_EQ(sounds->playing(), 0u);
  EXPECT_EQ(desktop_->played_sounds().size(), 2u);
}

TEST_F(FeedbackSoundsTest, WithoutAnOutputDeviceTheSoundEndsSilently) {
  desktop_->remove_audio_device(true);
  const auto sounds = make_sounds();
  sounds->play_insert_sound();
  play_out(*sounds);
  EXPECT_TRUE(desktop_->played_sounds().empty());
}

TEST_F(FeedbackSoundsTest, TheProcessWideCallsPlayOnlyWhileSoundsAreInstalled) {
  play_insert_sound();  // nothing installed: nothing to play with
  const auto sounds = make_sounds();
  {
    InstalledFeedbackSounds installed(sounds);
    play_insert_sound();
    play_clipboard_sound();
    play_toggle_sound();
    play_out(*sounds);
  }
  auto names = played_names();
  std::ranges::sort(names);
  EXPECT_EQ(names,
            (std::vector<std::string>{"sound_clipboard.ogg", "sound_snippet.ogg", "sound_toggle.ogg"}));

  // Gone with the installation, even for whoever still holds the sounds.
  play_insert_sound();
  sounds->play_insert_sound();
  EXPECT_EQ(sounds->playing(), 0u);
  EXPECT_EQ(desktop_->played_sounds().size(), 3u);
}

TEST_F(FeedbackSoundsTest, TheStartUpFormPlaysTheFilesBesideTheExecutableWithTheThemeFromThePreferences) {
  // No database is open here: an unreadable theme counts as the default.
  InstalledFeedbackSounds installed(platform_->audio(), clock_);
  play_insert_sound();
  play_out(installed.sounds());
  play_clipboard_sound();
  play_out(installed.sounds());
  EXPECT_EQ(played_names(), (std::vector<std::string>{"sound_snippet.ogg", "sound_clipboard.ogg"}));
}

}  // namespace
}  // namespace tavrelo::services
