#include "embeddings/re_embed.h"

#include <gtest/gtest.h>

#include <functional>

#include "embeddings/embedding_rows.h"
#include "ollama/model_server_fixture.h"
#include "embeddings/embed_worker_control.h"
#include "embeddings/embedding_stats.h"
#include "embeddings/embedding_store.h"
#include "embeddings/vector_cache.h"
#include "support/shared_sql.h"

namespace tavrelo::embeddings {
namespace {

using testing::add_clipboard_row;
using testing::add_history_row;
using testing::add_snippet_row;
using testing::snippet_vector;
using testing::stored_form;

// Every reading of the steady time is 100 ms after the one before, so each step of a run may
// report progress; a wait calls the test's hook and ends at once.
class SteppingClock final : public Clock {
 public:
  WallTime now() const override { return WallTime{}; }
  SteadyTime steady_now() const override {
    std::lock_guard guard(mutex_);
    steady_ += std::chrono::milliseconds(100);
    return steady_;
  }
  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable&, SteadyTime,
                  const std::function<bool()>& ready) override {
    lock.unlock();
    if (on_wait) on_wait();
    lock.lock();
    return ready();
  }
  std::function<void()> on_wait;

 private:
  mutable std::mutex mutex_;
  mutable SteadyTime steady_{};
};

std::string pair_of(const EmbedProgress& progress) {
  return std::to_string(progress.current) + "/" + std::to_string(progress.total);
}

class ReEmbedTest : public testing::ModelServerTest {
 protected:
  void SetUp() override {
    ModelServerTest::SetUp();
    embedding_cache().reset();
    server_.set_embedding_dimension(3);
    testing::execute_shared_sql("DELETE FROM snippets");
  }
  void TearDown() override {
    embed_stop().store(false);
    embed_paused().store(false);
    embedding_cache().reset();
    ModelServerTest::TearDown();
  }

  // Snippets s0, s1, … listed in that order (newest modified first).
  void add_snippets(int count, const std::vector<int>& disabled = {}) {
    for (int i = 0; i < count; ++i) {
      add_snippet_row(uuid(i), std::ranges::find(disabled, i) == disabled.end());
      testing::execute_shared_sql("UPDATE snippets SET modified_at = '2026-01-" + std::to_string(30 - i) +
                                  "' WHERE uuid = '" + uuid(i) + "'");
    }
  }
  static std::string uuid(int i) { return "s" + std::to_string(i); }

  ReEmbedResult run(const ReEmbedOptions& options, Clock& clock) {
    auto result = force_re_embed_all(
        options, [this](const EmbedProgress& p) { events_.push_back(p); }, clock);
    EXPECT_TRUE(result.ok()) << result.error_text();
    return result.ok() ? std::move(result).value() : ReEmbedResult{};
  }
  ReEmbedResult run(const ReEmbedOptions& options) { return run(options, *clock_); }

  std::vector<fakes::FakeJson> embed_inputs() {
    std::vector<fakes::FakeJson> inputs;
    for (const auto& request : server_.requests_to("/api/embed")) inputs.push_back(request.json()["input"]);
    return inputs;
  }

  std::vector<EmbedProgress> events_;
};

TEST_F(ReEmbedTest, FreshRunClearsHistoryVectorsAndEmbedsEveryEnabledSnippet) {
  add_snippets(4, {2});
  add_clipboard_row(1);
  add_history_row(1);
  ASSERT_TRUE(save_clipboard_embedding(1, {1.0f}).ok());
  ASSERT_TRUE(save_history_embedding(1, {1.0f}).ok());

  const auto result = run({.resume = false});
  EXPECT_EQ(result.successful, 3u);
  EXPECT_TRUE(result.failures.empty());
  EXPECT_FALSE(testing::clipboard_vector(1));
  EXPECT_FALSE(testing::history_vector(1));
  EXPECT_FALSE(snippet_vector("s2"));
  EXPECT_EQ(snippet_vector("s0"), stored_form(fakes::FakeModelServer::hashed_embedding(
                                      "name: name s0 | keyword: kws0 | description: d | content: text", 3)));
  // The probe, then one request per snippet; the manual clock never moves, so only the final
  // progress report goes out.
  EXPECT_EQ(embed_inputs().size(), 4u);
  EXPECT_EQ(embed_inputs()[0], fakes::FakeJson::array({"test"}));
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(pair_of(events_[0]), "3/3");
  EXPECT_EQ(to_json(events_[0]), (Json{{"current", 3}, {"total", 3}, {"percentage", 100.0}}));
  EXPECT_EQ(to_json(result), (Json{{"successful", 3}, {"failed", 0}, {"failures", Json::array()}}));
}

TEST_F(ReEmbedTest, ResumeSkipsEmbeddedSnippetsAndCountsThemAsDone) {
  add_snippets(10);
  for (int i : {0, 3, 5, 9}) ASSERT_TRUE(save_snippet_embedding(uuid(i), {1.0f}).ok());
  add_clipboard_row(1);
  ASSERT_TRUE(save_clipboard_embedding(1, {1.0f}).ok());

  SteppingClock clock;
  const auto result = run({.resume = true}, clock);
  EXPECT_EQ(result.successful, 6u);
  EXPECT_TRUE(testing::clipboard_vector(1));  // resuming clears nothing
  ASSERT_EQ(events_.size(), 6u);
  EXPECT_EQ(pair_of(events_.front()), "5/10");
  EXPECT_EQ(pair_of(events_.back()), "10/10");

  events_.clear();
  server_.reset();
  EXPECT_EQ(to_json(run({.resume = true})),
            (Json{{"successful", 0}, {"failed", 0}, {"failures", Json::array()}}));
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ReEmbedTest, PartitionsCountEverySnippetByPosition) {
  add_snippets(8, {4});
  const auto result = run({.resume = false, .partition = 1, .total_partitions = 3});
  EXPECT_EQ(result.successful, 2u);  // positions 1 and 7; position 4 is disabled
  for (int i = 0; i < 8; ++i) EXPECT_EQ(snippet_vector(uuid(i)).has_value(), i == 1 || i == 7) << i;
}

TEST_F(ReEmbedTest, RefusedBatchFallsBackPerSnippetWithHalvedText) {
  add_snippets(2);
  server_.set_embedding("snippet", {0.5f, 0.0f, 0.0f});
  server_.script_once("/api/embed", {200, R"({"embeddings":[[1,0,0]]})"});    // the probe
  server_.script_once("/api/embed", {500, R"({"error":"too long"})"});        // the batch
  server_.script_once("/api/embed", {400, R"({"error":"still too long"})"});  // s0 alone

  const auto result = run({.resume = false, .batch_size = 2, .max_tokens = 8});
  EXPECT_EQ(result.successful, 2u);
  EXPECT_EQ(snippet_vector("s0"), stored_form({0.5f, 0.0f, 0.0f}));
  const auto inputs = embed_inputs();
  ASSERT_EQ(inputs.size(), 5u);  // probe, batch, s0 alone, "snippet", s1 alone
  const std::string batch_text = inputs[1][0];
  const std::string single_text = inputs[2][0];
  EXPECT_TRUE(batch_text.starts_with(single_text));
  EXPECT_LT(single_text.size(), batch_text.size());
  EXPECT_EQ(inputs[3], fakes::FakeJson::array({"snippet"}));
  EXPECT_EQ(inputs[4].size(), 1u);
}

TEST_F(ReEmbedTest, ShortBatchAnswerEmbedsTheRestAlone) {
  add_snippets(3);
  server_.script_once("/api/embed", {200, R"({"embeddings":[[1,0,0]]})"});  // the probe
  server_.script_once("/api/embed", {200, R"({"embeddings":[[1,0,0]]})"});  // three texts, one vector
  const auto result = run({.resume = false, .batch_size = 3});
  EXPECT_EQ(result.successful, 3u);
  EXPECT_EQ(embed_inputs().size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(snippet_vector(uuid(i))) << i;
}

TEST_F(ReEmbedTest, UnreachableServerListsFailuresAndStoresNothing) {
  add_snippets(2);
  set_preference("ollama_url", "http://127.0.0.1:9");
  const auto result = run({.resume = false});
  EXPECT_EQ(result.successful, 0u);
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_EQ(result.failures[0].uuid, "s0");
  EXPECT_EQ(result.failures[0].name, "name s0");
  EXPECT_TRUE(result.failures[0].reason.starts_with("Failed to generate embedding: "))
      << result.failures[0].reason;
  EXPECT_GT(result.failures[0].reason.size(), std::string("Failed to generate embedding: ").size());
  EXPECT_FALSE(snippet_vector("s0"));
  EXPECT_EQ(to_json(result)["failed"], 2);
  // Still missing, so a resumed run tries them again.
  set_preference("ollama_url", server_.base_url());
  EXPECT_EQ(run({.resume = true}).successful, 2u);
}

TEST_F(ReEmbedTest, PauseAndStopTakeEffectBetweenBatches) {
  add_snippets(5);
  SteppingClock clock;
  int polls = 0;
  clock.on_wait = [&] {
    if (++polls == 3) embed_paused().store(false);
  };
  auto result = force_re_embed_all(
      {.resume = false},
      [&](const EmbedProgress& progress) {
        if (progress.current == 1) embed_paused().store(true);
        if (progress.current == 3) embed_stop().store(true);
      },
      clock);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(result->successful, 3u);
  EXPECT_FALSE(snippet_vector("s3"));

  // A new run clears the stop flag it finds.
  EXPECT_EQ(run({.resume = true}).successful, 2u);
}

TEST_F(ReEmbedTest, RefusesBatchSizeZeroAndFailsWithoutADatabase) {
  add_snippets(1);
  EXPECT_EQ(force_re_embed_all({.resume = false, .batch_size = 0}, {}).error_text(),
            "batchSize must be at least 1");
  EXPECT_TRUE(server_.requests().empty());
  database::shared_connection().clear();
  EXPECT_EQ(force_re_embed_all({.resume = false}, {}).error_text(), "Database not initialized");
}

TEST_F(ReEmbedTest, StatusAndBackgroundStats) {
  EXPECT_EQ(to_json(embedding_status().value()),
            (Json{{"embedded", 0}, {"total", 0}, {"percentage", 100.0}}));
  add_snippets(4, {3});
  ASSERT_TRUE(save_snippet_embedding("s0", {1.0f}).ok());
  ASSERT_TRUE(save_snippet_embedding("s3", {1.0f}).ok());  // disabled: not counted
  EXPECT_EQ(to_json(embedding_status().value()),
            (Json{{"embedded", 1}, {"total", 3}, {"percentage", 1.0 / 3.0 * 100.0}}));

  for (int id = 1; id <= 3; ++id) add_clipboard_row(id);
  add_history_row(1);
  ASSERT_TRUE(save_clipboard_embedding(2, {1.0f}).ok());
  EXPECT_EQ(
      to_json(background_embedding_stats().value()),
      (Json{{"clipboardTotal", 3}, {"clipboardPending", 2}, {"historyTotal", 1}, {"historyPending", 1}}));
  database::shared_connection().clear();
  EXPECT_EQ(background_embedding_stats().error_text(), "Database not initialized");
}

}  // namespace
}  // namespace tavrelo::embeddings
