#pragma once

#include <gtest/gtest.h>

#include <future>
#include <string>

#include "commands/ai/video_search_commands.h"
#include "commands/ai/web_search_commands.h"
#include "database/preference_store.h"
#include "database/storage_init.h"
#include "fakes/fake_web_services.h"
#include "services/web_search/service_endpoints.h"
#include "support/commands_on_storage.h"
#include "services/web_search/observed_clock.h"

namespace tavrelo::testing {

// A started storage whose provider endpoints and video relay all point at one set of fake web
// services, and a clock whose waits the test can see.
class WebSearchFixture : public CommandsOnStorageTest {
 protected:
  WebSearchFixture()
      : CommandsOnStorageTest([](commands::CommandRegistry& registry) {
          commands::register_web_search_commands(registry);
          commands::register_video_search_commands(registry);
        }) {}

  void SetUp() override {
    ASSERT_TRUE(database::initialize_storage(data_dir_).database_ready);
    for (auto key : {web_search::kDuckDuckGoEndpointKey, web_search::kTavilyEndpointKey,
                     web_search::kBraveEndpointKey, web_search::kDefaultSearxngKey})
      set(key, fake_.base_url());
  }

  static void set(std::string_view key, std::string_view value) {
    ASSERT_TRUE(database::write_preference(key, value).ok()) << key;
  }

  // The value of a search run on another thread; bounded, so that a wait nobody ends fails the
  // test instead of hanging it.
  template <typename T>
  T finish(std::future<T>& pending) {
    const bool ready = pending.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(ready) << "the search is still waiting";
    while (pending.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
      observed_.advance(std::chrono::hours(1));
    return pending.get();
  }

  fakes::FakeWebServices fake_;
  ObservedClock observed_;
};

}  // namespace tavrelo::testing
