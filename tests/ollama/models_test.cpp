#include <gtest/gtest.h>

#include "ollama/model_server_fixture.h"
#include "ollama/models.h"

namespace tavrelo::ollama {
namespace {

using ModelsTest = testing::ModelServerTest;
using fakes::FakeJson;
using std::chrono::milliseconds;

TEST_F(ModelsTest, ListsModelsWithoutTheBearerKey) {
  set_preference("ollama_api_key", "secret");
  server_.set_installed_models({FakeJson{{"name", "a:latest"}, {"size", 10}}, FakeJson{{"name", "b"}, {"size", nullptr}},
                                FakeJson{{"name", "c"}}});
  auto models = fetch_models(client());
  ASSERT_TRUE(models.ok()) << models.error_text();
  ASSERT_EQ(models->size(), 3u);
  EXPECT_EQ(models->at(0).size, 10u);
  EXPECT_FALSE(models->at(1).size);
  EXPECT_FALSE(server_.requests_to("/api/tags")[0].header("authorization"));

  server_.script_once("/api/tags", fakes::ScriptedReply{200, R"({"models":[{"size":1}]})"});
  EXPECT_EQ(fetch_models(client()).error_text().rfind("error decoding response body: missing field `name`", 0), 0u);
}

TEST_F(ModelsTest, CacheLivesThirtySecondsOnTheClock) {
  server_.set_installed_models({FakeJson{{"name", "a"}}});
  ASSERT_TRUE(get_models_cached(client()).ok());
  clock_->advance(milliseconds(29'900));
  ASSERT_TRUE(get_models_cached(client()).ok());
  EXPECT_EQ(server_.requests_to("/api/tags").size(), 1u);
  clock_->advance(milliseconds(100));
  ASSERT_TRUE(get_models_cached(client()).ok());
  EXPECT_EQ(server_.requests_to("/api/tags").size(), 2u);
}

TEST_F(ModelsTest, StaleListHidesAFailedFetchUntilInvalidated) {
  server_.set_installed_models({FakeJson{{"name", "old"}}});
  ASSERT_TRUE(get_models_cached(client()).ok());
  clock_->advance(std::chrono::minutes(10));
  auto stale = get_models_cached(unreachable_client());
  ASSERT_TRUE(stale.ok());
  EXPECT_EQ(stale->at(0).name, "old");
  invalidate_models_cache();
  EXPECT_FALSE(get_models_cached(unreachable_client()).ok());
}

TEST_F(ModelsTest, VisionFromTheShowReply) {
  struct Case {
    const char* model;
    FakeJson show;
    bool vision;
  };
  const Case cases[] = {
      {"caps", FakeJson{{"capabilities", {"completion", "VISION"}}}, true},
      {"family", FakeJson{{"details", {{"family", "qwen25vl"}}}}, true},
      {"families", FakeJson{{"details", {{"families", {"llama", "mllama"}}}}}, true},
      {"info-key", FakeJson{{"model_info", {{"general.arch", "x"}, {"clip.vision.image_size", 336}}}}, true},
      {"info-value", FakeJson{{"model_info", {{"general.architecture", "MLLAMA"}}}}, true},
      {"plain", FakeJson{{"capabilities", {"completion"}}, {"details", {{"family", "llama"}}}}, false},
      {"gemma3:4b", FakeJson::object(), true},
  };
  for (const auto& c : cases) {
    server_.set_show_reply(c.model, c.show);
    EXPECT_EQ(model_supports_vision(client(), c.model), c.vision) << c.model;
  }
}

TEST_F(ModelsTest, FailedShowFallsBackToTheNameAndIsRemembered) {
  EXPECT_TRUE(model_supports_vision(client(), "My-LLaVA:7b "));
  EXPECT_FALSE(model_supports_vision(client(), "tinyllama"));
  EXPECT_TRUE(model_supports_vision(client(), "my-llava:7b"));
  const auto shows = server_.requests_to("/api/show");
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0].json()["name"], "My-LLaVA:7b ");
  EXPECT_FALSE(model_supports_vision(client(), "   "));
  EXPECT_EQ(server_.requests_to("/api/show").size(), 2u);
}

TEST(VisionName, Markers) {
  EXPECT_TRUE(is_vision_model_name("  Qwen2-VL:7b"));
  EXPECT_TRUE(is_vision_model_name("phi3.5-vision"));
  EXPECT_FALSE(is_vision_model_name("llama3"));
  EXPECT_FALSE(is_vision_model_name(" "));
}

}  // namespace
}  // namespace tavrelo::ollama
