#include <gtest/gtest.h>

#include <fstream>

#include "database/blur_list.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "storage_fixture.h"

namespace tavrelo::database::tests {
namespace {

class StorageInitTest : public StorageTest {
 protected:
  // Runs the start with recording steps; returns whether the rescue and the background ran.
  std::pair<bool, bool> start_recording_steps() {
    bool rescued = false;
    bool background = false;
    start({.rescue_fresh_database = [&](const std::filesystem::path&) { rescued = true; },
           .start_background_services = [&] {
             background = true;
             // By now the connection is published and the blur list loaded.
             EXPECT_TRUE(shared_connection().is_open());
           }});
    return {rescued, background};
  }
};

TEST_F(StorageInitTest, FreshFileIsRescuedAndPublished) {
  EXPECT_EQ(start_recording_steps(), std::make_pair(true, true));
  EXPECT_EQ(recorded_database_path(), database_path().string());
}

TEST_F(StorageInitTest, ZeroByteFileCountsAsFreshAndGetsTheSchema) {
  std::filesystem::create_directories(data_dir_);
  { std::ofstream empty(database_path()); }
  EXPECT_EQ(start_recording_steps(), std::make_pair(true, true));
  EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'snippets'"), 1);
}

TEST_F(StorageInitTest, ExistingDatabaseIsNotRescued) {
  start();
  forget_process_state();
  EXPECT_EQ(start_recording_steps(), std::make_pair(false, true));
}

TEST_F(StorageInitTest, TheEntrysEarlierFreshTestWinsOverTheFileItsEarlyReadsCreated) {
  start();  // the file now exists, as after the entry's early preference reads
  forget_process_state();
  bool rescued = false;
  const auto report = initialize_storage(
      data_dir_, {.rescue_fresh_database = [&](const std::filesystem::path&) { rescued = true; }}, true);
  EXPECT_TRUE(report.fresh);
  EXPECT_TRUE(rescued);
}

TEST_F(StorageInitTest, LoadsTheStoredBlurListAndSkipsMalformedElements) {
  start();
  ASSERT_TRUE(write_preference("blurred_items",
                               R"([{"item_type":"snippet","item_id":"u1"},{"item_type":"clipboard"},)"
                               R"({"item_type":"clipboard","item_id":7},"junk",{"item_type":"clipboard","item_id":"9"}])")
                  .ok());
  forget_process_state();
  start();
  EXPECT_EQ(blurred_items(), (std::vector<BlurredItem>{{"clipboard", "9"}, {"snippet", "u1"}}));
}

TEST_F(StorageInitTest, UnreadableBlurListLeavesTheSetEmpty) {
  for (std::string_view stored : {"not json", "{\"item_type\":\"snippet\",\"item_id\":\"u\"}",
                                  "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                  "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]"}) {
    start();
    ASSERT_TRUE(write_preference("blurred_items", stored).ok());
    forget_process_state();
    start();
    EXPECT_TRUE(blurred_items().empty()) << stored;
    forget_process_state();
  }
}

}  // namespace
}  // namespace tavrelo::database::tests
