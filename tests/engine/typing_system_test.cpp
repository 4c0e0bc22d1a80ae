#include "engine/typing_system.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "desktop/feedback_sounds/feedback_sounds.h"
#include "desktop/feedback_sounds/sound_files.h"
#include "mfa/lock/vault_lock.h"
#include "platform/sim/sim_desktop.h"
#include "snippets/snippet_store.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"

namespace tavrelo::engine {
namespace {

using namespace std::chrono_literals;

// Injected keys reach the application after the engine is done with them, as on a real desktop.
bool wait_until_delivered(TypingSystem& typing, platform::sim::SimDesktop& desktop, std::chrono::milliseconds timeout) {
  if (!typing.wait_idle(timeout)) return false;
  desktop.settle();
  return typing.wait_idle(timeout);
}

// The whole road on the simulated desktop with a library of 10,000 snippets, which takes tens of
// milliseconds to read and index: fast typing right after start-up and right after a change of
// the library loses no keyword.
class TypingSystemUnderLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    database::initialize_storage(folder_ / "data");
    std::vector<snippets::Snippet> library;
    for (int i = 0; i < 9999; ++i) {
      const std::string keyword = "kw" + std::to_string(i);
      library.push_back(
          snippets::new_snippet("Snippet " + keyword, keyword, "Expansion of " + keyword, "", std::nullopt));
    }
    library.push_back(snippets::new_snippet("Sig", "sig", "Best regards", "", std::nullopt));
    ASSERT_TRUE(services::restore_snippets(library).ok());
    platform_ = testing::make_sim_platform(folder_, process_clock_handle());
    ASSERT_NE(platform_, nullptr);
    platform::sim::AppSetup setup;
    setup.exe_name = "notepad.exe";
    app_ = platform_->sim()->create_app(setup).window;
  }
  void TearDown() override { database::shared_connection().clear(); }

  // Fifty keywords at 500 keys a second; true once all of them are expanded, in order.
  void type_fifty_keywords(TypingSystem& typing) {
    std::string typed;
    for (int i = 0; i < 50; ++i) {
      typed += "sig ";
      expected_ += "Best regards ";
    }
    platform_->sim()->type_text(typed, 2ms);
    ASSERT_TRUE(wait_until_delivered(typing, *platform_->sim(), 30s));
    EXPECT_EQ(platform_->sim()->app_text(app_), expected_);
  }

  tavrelo::testing::TempDir folder_;
  std::shared_ptr<platform::Platform> platform_;
  platform::WindowHandle app_{};
  std::string expected_;
};

TEST_F(TypingSystemUnderLoad, FiftyKeywordsRightAfterStartAndRightAfterALibraryChangeAllExpand) {
  TypingSystem typing(platform_);
  typing.start();
  type_fifty_keywords(typing);
  ASSERT_TRUE(services::insert_snippet(snippets::new_snippet("New", "new", "fresh", "", std::nullopt)).ok());
  type_fifty_keywords(typing);
}

// A one-snippet library with the feedback sounds installed on the simulated desktop.
class TypingSystemWithSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    database::initialize_storage(folder_ / "data");
    ASSERT_TRUE(services::restore_snippets({sig_}).ok());
    platform_ = testing::make_sim_platform(folder_, process_clock_handle());
    ASSERT_NE(platform_, nullptr);
    tavrelo::testing::write_sound_files(folder_ / "resources");
    sounds_ = std::make_shared<services::FeedbackSounds>(services::SoundStore::load(folder_ / "resources"),
                                                         platform_->audio(), process_clock_handle(),
                                                         [](std::string_view) { return std::nullopt; });
    app_ = platform_->sim()->create_app({.exe_name = "notepad.exe"}).window;
  }
  void TearDown() override { database::shared_connection().clear(); }

  // Waits (bounded) until the desktop has been given a sound.
  std::vector<std::string> played_sounds() {
    for (int step = 0; step < 2000 && platform_->sim()->played_sounds().empty(); ++step)
      std::this_thread::sleep_for(1ms);
    std::vector<std::string> names;
    for (const auto& sound : platform_->sim()->played_sounds()) names.push_back(sound.name);
    return names;
  }

  tavrelo::testing::TempDir folder_;
  snippets::Snippet sig_ = snippets::new_snippet("Sig", "sig", "Best regards", "", std::nullopt);
  std::shared_ptr<platform::Platform> platform_;
  std::shared_ptr<services::FeedbackSounds> sounds_;
  platform::WindowHandle app_{};
};

TEST_F(TypingSystemWithSounds, ATypedKeywordPlaysTheInsertionSound) {
  services::InstalledFeedbackSounds installed(sounds_);
  TypingSystem typing(platform_);
  typing.start();
  platform_->sim()->type_text("sig ");
  ASSERT_TRUE(wait_until_delivered(typing, *platform_->sim(), 10s));
  EXPECT_EQ(platform_->sim()->app_text(app_), "Best regards ");
  EXPECT_EQ(played_sounds(), std::vector<std::string>{"sound_snippet.ogg"});
}

TEST_F(TypingSystemWithSounds, AManualRequestFromAMenuInjectsWithoutErasingAnything) {
  TypingSystem typing(platform_);
  typing.start();
  platform_->sim()->set_app_text(app_, "Hi ");
  trigger::SubstitutionRequest request;
  request.snippet = sig_;
  request.is_manual = true;
  const SubstitutionOutcome outcome = typing.substitute(request);
  platform_->sim()->settle();
  EXPECT_FALSE(outcome.erased);
  EXPECT_EQ(outcome.final_text, "Best regards");
  EXPECT_EQ(platform_->sim()->app_text(app_), "Hi Best regards");
}

// A session that comes back (here an unlock of the desktop session) finds the vault locked.
TEST(TypingSystemVaultLock, ASessionThatComesBackLocksTheVault) {
  tavrelo::testing::TempDir folder;
  database::initialize_storage(folder / "data");
  std::shared_ptr<platform::Platform> platform = testing::make_sim_platform(folder, process_clock_handle());
  ASSERT_NE(platform, nullptr);
  {
    TypingSystem typing(platform);
    typing.start();
    mfa::set_vault_unlocked(true);
    // The session listener starts with the typing system: an event sent before it listens is lost.
    for (int i = 0; i < 200 && mfa::is_vault_unlocked(); ++i) {
      platform->sim()->emit_session_change(platform::session_reason::kUnlock);
      std::this_thread::sleep_for(25ms);
    }
    EXPECT_FALSE(mfa::is_vault_unlocked());
  }
  database::shared_connection().clear();
}

}  // namespace
}  // namespace tavrelo::engine
