#include "speech/refinement/model_preload.h"

#include <gtest/gtest.h>

#include "fakes/fake_model_server.h"
#include "ollama/models.h"

namespace tavrelo::speech {
namespace {

TEST(MemoryUsedPercent, UsedShareOfTheTotal) {
  EXPECT_FLOAT_EQ(memory_used_percent({1000, 201}), 79.9f);
  EXPECT_FLOAT_EQ(memory_used_percent({1000, 200}), 80.0f);
  EXPECT_EQ(memory_used_percent({0, 0}), 0.0f);
  EXPECT_EQ(memory_used_percent({100, 500}), 0.0f);  // never negative
}

TEST(RefinementKeepAlive, WarmBelowTheThresholdElseTheIdleTimeout) {
  DictationSettings settings;  // smart memory on, threshold 80, idle timeout "1m"
  EXPECT_EQ(refinement_keep_alive(settings, 79.9f), "5m");
  EXPECT_EQ(refinement_keep_alive(settings, 80.0f), "1m");
  settings.smart_ram_enabled = false;
  EXPECT_EQ(refinement_keep_alive(settings, 95.0f), std::nullopt);
}

class ModelPreloadTest : public ::testing::Test {
 protected:
  ModelPreloadTest() { ollama::invalidate_models_cache(); }
  ~ModelPreloadTest() override { ollama::invalidate_models_cache(); }

  fakes::FakeModelServer server_;
  DictationSettings settings_;

  // The generate requests this preload sent.
  std::vector<fakes::RecordedRequest> preloads(const std::string& text_model, float used_percent) {
    const std::size_t before = server_.requests_to("/api/generate").size();
    preload_refinement_model(settings_, ollama::new_ollama_client(server_.base_url(), text_model, ""),
                             used_percent);
    auto requests = server_.requests_to("/api/generate");
    requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(before));
    return requests;
  }
};

TEST_F(ModelPreloadTest, LoadsTheChosenModelWithTheKeepAlive) {
  const auto requests = preloads("qwen2.5:3b", 80.0f);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].json(), (fakes::FakeJson{{"model", "qwen2.5:3b"}, {"keep_alive", "1m"}}));
}

TEST_F(ModelPreloadTest, TheInstalledModelsAreChosenFromWhenNoneIsConfigured) {
  server_.set_installed_models(
      {{{"name", "nomic-embed-text"}}, {{"name", "my-model"}}, {{"name", "Qwen2.5:7b"}}});
  const auto requests = preloads(" ", 10.0f);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].json()["model"], "Qwen2.5:7b");
  EXPECT_EQ(requests[0].json()["keep_alive"], "5m");
}

TEST_F(ModelPreloadTest, NothingIsSentWithoutAModelOrWhenTheModelShouldUnloadAtOnce) {
  server_.set_installed_models({});
  EXPECT_TRUE(preloads("", 10.0f).empty());
  settings_.idle_timeout = "immediate";
  EXPECT_TRUE(preloads("qwen2.5:3b", 90.0f).empty());
  EXPECT_EQ(preloads("qwen2.5:3b", 50.0f).size(), 1u);  // below the threshold it stays warm
}

}  // namespace
}  // namespace tavrelo::speech
