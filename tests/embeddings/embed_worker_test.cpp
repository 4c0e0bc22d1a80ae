#include "embeddings/embed_worker.h"

#include <gtest/gtest.h>

#include <functional>
#include <stop_token>

#include "embeddings/embedding_rows.h"
#include "ollama/model_server_fixture.h"
#include "embeddings/embed_worker_control.h"
#include "embeddings/vector_cache.h"
#include "support/shared_sql.h"
#include "support/virtual_time_clock.h"
#include "utils/threads/quitting.h"

namespace tavrelo::embeddings {
namespace {

using testing::add_clipboard_row;
using testing::add_history_row;
using testing::add_snippet_row;
using testing::snippet_vector;
using testing::stored_form;
using Waits = std::vector<Clock::Duration>;

const Clock::Duration k60 = std::chrono::seconds(60);
const Clock::Duration k10 = std::chrono::seconds(10);
const Clock::Duration kHalf = std::chrono::milliseconds(500);

class EmbedWorkerTest : public testing::ModelServerTest {
 protected:
  void SetUp() override {
    ModelServerTest::SetUp();
    embedding_cache().reset();
    server_.set_embedding_dimension(3);
    testing::execute_shared_sql("DELETE FROM snippets");  // the seeded examples
  }
  void TearDown() override {
    embed_stop().store(false);
    embed_paused().store(false);
    is_quitting().store(false);
    embedding_cache().reset();
    ModelServerTest::TearDown();
  }

  // Runs the worker on this thread in virtual time until it ends by itself or `wait_count` waits
  // have begun; `at_wait(index)` runs as wait number `index` (from 0) begins. The waits it made.
  Waits run_worker(std::size_t wait_count, const std::function<void(std::size_t)>& at_wait = {}) {
    testing::VirtualTimeClock clock;
    std::stop_source stop;
    std::size_t begun = 0;
    clock.set_on_wait([&](Clock::Duration) {
      if (at_wait) at_wait(begun);
      if (++begun >= wait_count) stop.request_stop();
    });
    run_embed_worker(clock, stop.get_token(), wake_);
    return clock.waits();
  }

  // The number of texts of each /api/embed request, in order.
  std::vector<std::size_t> embed_input_sizes() {
    std::vector<std::size_t> sizes;
    for (const auto& request : server_.requests_to("/api/embed"))
      sizes.push_back(request.json()["input"].size());
    return sizes;
  }

  database::WakeSignal wake_;
};

TEST_F(EmbedWorkerTest, EmbedsPendingSnippetsTenAtATimeThenIdles) {
  for (int i = 0; i < 25; ++i) add_snippet_row("s" + std::to_string(100 + i));
  add_snippet_row("off", /*enabled=*/false);

  EXPECT_EQ(run_worker(5), (Waits{k60, k10, k10, k10, k60}));
  EXPECT_EQ(embed_input_sizes(), (std::vector<std::size_t>{10, 10, 5}));
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(snippet_vector("s" + std::to_string(100 + i))) << i;
  EXPECT_FALSE(snippet_vector("off"));
  const auto first = server_.requests_to("/api/embed")[0].json();
  EXPECT_EQ(first["input"][0], "name: name s100 | keyword: kws100 | description: d | content: text");
  EXPECT_EQ(first["model"], "embed-model");
}

TEST_F(EmbedWorkerTest, ClipboardAndHistoryRowsAreFoundByTheNextCycle) {
  add_snippet_row("nodesc", true, "NULL");  // a NULL description must not stop the fetch
  const auto waits = run_worker(4, [](std::size_t wait) {
    if (wait == 2) {  // the first idle wait: rows arrive without a wake
      add_clipboard_row(7, "copied text");
      add_history_row(9, "expanded text");
    }
  });
  EXPECT_EQ(waits, (Waits{k60, k10, k60, k10}));
  const auto requests = server_.requests_to("/api/embed");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].json()["input"][0],
            "name: name nodesc | keyword: kwnodesc | description:  | content: text");
  EXPECT_EQ(requests[1].json()["input"], fakes::FakeJson::array({"copied text", "expanded text"}));
  EXPECT_TRUE(snippet_vector("nodesc"));
  EXPECT_EQ(testing::clipboard_vector(7),
            stored_form(fakes::FakeModelServer::hashed_embedding("copied text", 3)));
  EXPECT_TRUE(testing::history_vector(9));
}

TEST_F(EmbedWorkerTest, StrategiesDecideWhatAnIdleCycleSends) {
  struct Case {
    std::string strategy;
    std::size_t idle_requests;  // per idle cycle
  };
  for (const auto& [strategy, idle_requests] :
       {Case{"lazy_idle", 0}, Case{"on_demand", 1}, Case{"balanced", 0}}) {
    SCOPED_TRACE(strategy);
    server_.reset();
    set_preference("ai_embedding_strategy", strategy);
    EXPECT_EQ(run_worker(3), (Waits{k60, k60, k60}));
    const auto requests = server_.requests_to("/api/embed");
    ASSERT_EQ(requests.size(), 2 * idle_requests);
    for (const auto& request : requests)
      EXPECT_EQ(request.json(),
                (fakes::FakeJson{
                    {"model", "embed-model"}, {"input", fakes::FakeJson::array()}, {"keep_alive", "0s"}}));
  }
}

TEST_F(EmbedWorkerTest, DisabledStrategySendsNothingAndLeavesRowsAlone) {
  set_preference("ai_embedding_strategy", "disabled");
  add_snippet_row("pending");
  EXPECT_EQ(run_worker(4), (Waits{k60, k60, k60, k60}));
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_FALSE(snippet_vector("pending"));
}

TEST_F(EmbedWorkerTest, WakesEndOneWaitOnlyAndAnIdleWakeIsDebounced) {
  for (int i = 0; i < 15; ++i) add_snippet_row("w" + std::to_string(10 + i));
  const auto waits = run_worker(4, [this](std::size_t wait) {
    if (wait == 0) {  // two wakes before the first batch: one is remembered
      wake_.notify();
      wake_.notify();
    }
    if (wait == 2) wake_.notify();  // while idle
  });
  // The wait after the first batch ends at once (no recorded wait), the next runs its 10 s; the
  // idle wait is woken and followed by the 10 s debounce.
  EXPECT_EQ(waits, (Waits{k60, k10, k60, k10}));
  EXPECT_EQ(embed_input_sizes(), (std::vector<std::size_t>{10, 5}));
}

TEST_F(EmbedWorkerTest, PauseStopAndQuit) {
  add_snippet_row("p");
  const auto paused = run_worker(6, [](std::size_t wait) {
    if (wait == 0) embed_paused().store(true);
    if (wait == 3) embed_paused().store(false);
  });
  EXPECT_EQ(paused, (Waits{k60, kHalf, kHalf, kHalf, k10, k60}));
  EXPECT_TRUE(snippet_vector("p"));

  // A stop or quit seen at the top of a cycle ends the worker before it reads or sends anything.
  add_snippet_row("q");
  for (auto* flag : {&embed_stop(), &is_quitting()}) {
    server_.reset();
    EXPECT_EQ(run_worker(10, [flag](std::size_t) { flag->store(true); }), (Waits{k60}));
    EXPECT_TRUE(server_.requests().empty());
    flag->store(false);
  }
  EXPECT_FALSE(snippet_vector("q"));
}

TEST_F(EmbedWorkerTest, RefusedTextsFallBackOneByOne) {
  server_.set_embedding("snippet", {0.5f, 0.0f, 0.0f});
  add_clipboard_row(1, "first");
  add_clipboard_row(2, "second");
  add_clipboard_row(3, "third");
  server_.script_once("/api/embed", {500, R"({"error":"batch too long"})"});  // the batch
  server_.script_once("/api/embed", {400, R"({"error":"input too long"})"});  // "first" alone

  EXPECT_EQ(run_worker(2), (Waits{k60, k10}));
  std::vector<fakes::FakeJson> inputs;
  for (const auto& request : server_.requests_to("/api/embed")) inputs.push_back(request.json()["input"]);
  EXPECT_EQ(inputs, (std::vector<fakes::FakeJson>{
                        {"first", "second", "third"}, {"first"}, {"snippet"}, {"second"}, {"third"}}));
  EXPECT_EQ(testing::clipboard_vector(1), stored_form({0.5f, 0.0f, 0.0f}));
  EXPECT_EQ(testing::clipboard_vector(3), stored_form(fakes::FakeModelServer::hashed_embedding("third", 3)));
}

TEST_F(EmbedWorkerTest, ShortBatchAnswerSendsTheRestAlone) {
  add_clipboard_row(1, "first");
  add_clipboard_row(2, "second");
  server_.script_once("/api/embed", {200, R"({"embeddings":[[0.5,0,0]]})"});
  EXPECT_EQ(run_worker(2), (Waits{k60, k10}));
  EXPECT_EQ(embed_input_sizes(), (std::vector<std::size_t>{2, 1}));
  EXPECT_EQ(testing::clipboard_vector(1), stored_form({0.5f, 0.0f, 0.0f}));
  EXPECT_EQ(testing::clipboard_vector(2), stored_form(fakes::FakeModelServer::hashed_embedding("second", 3)));
}

TEST_F(EmbedWorkerTest, UnreachableServerStoresNothingAndBacksOff) {
  add_clipboard_row(1, "first");
  add_clipboard_row(2, "second");
  // The batch is refused; the single request then loses its connection: the server is down, so
  // no stand-in word is sent and nothing is stored.
  server_.script_once("/api/embed", {500, "{}"});
  server_.script_once("/api/embed", {200, "", {"{\"embed"}, false, true});
  EXPECT_EQ(run_worker(3), (Waits{k60, k60, k10}));
  const auto inputs = server_.requests_to("/api/embed");
  ASSERT_EQ(inputs.size(), 3u);  // batch, "first" alone, then the next cycle's batch
  EXPECT_EQ(inputs[1].json()["input"], fakes::FakeJson::array({"first"}));
  EXPECT_EQ(inputs[2].json()["input"].size(), 2u);

  set_preference("ollama_url", "http://127.0.0.1:9");
  add_clipboard_row(3, "third");
  EXPECT_EQ(run_worker(2), (Waits{k60, k60}));
  EXPECT_FALSE(testing::clipboard_vector(3));
}

TEST_F(EmbedWorkerTest, ItsThreadEndsWhenItsOwnerStopsItMidWait) {
  // Manual time never reaches the end of any wait here: only the stop can end them.
  for (const auto moved_on : {Clock::Duration{0}, k60 + k10}) {
    auto worker = start_embed_worker(clock_);
    ASSERT_TRUE(worker);
    clock_->advance(moved_on);
    worker.reset();  // requests the stop and joins
  }
}

}  // namespace
}  // namespace tavrelo::embeddings
