#include "engine/typing_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "platform/sim/sim_desktop.h"
#include "services/snippets/snippet_store.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"

namespace tavrelo::engine {
namespace {

using namespace std::chrono_literals;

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
    ASSERT_TRUE(typing.wait_idle(30s));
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

}  // namespace
}  // namespace tavrelo::engine
