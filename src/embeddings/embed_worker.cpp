#include "embeddings/embed_worker.h"

#include <string>
#include <vector>

#include "core/tokenizer/token_counter.h"
#include "ollama/client.h"
#include "ollama/preferences.h"
#include "ollama/transport.h"
#include "embeddings/embed_targets.h"
#include "embeddings/embed_worker_control.h"
#include "embeddings/single_embedding.h"
#include "utils/json.h"
#include "utils/log.h"
#include "utils/threads/quitting.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::embeddings {

namespace {

void debug(const std::string& message) {
  log::debug(kEmbedWorkerTarget, "[EMBED_WORKER] " + message);
}

std::string milliseconds(Clock::Duration duration) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

// What a cycle leaves the worker to do next.
enum class AfterCycle { Again, WaitBetweenBatches, Idle, BackOff, Shutdown };

class EmbedWorker {
 public:
  EmbedWorker(Clock& clock, const std::stop_token& stop, database::WakeSignal& wake)
      : clock_(clock), stop_(stop), wake_(wake) {}

  void run() {
    if (!sleep(kWorkerStartDelay)) return;
    log::info(kEmbedWorkerTarget, "[EMBED_WORKER] Background embedding worker started (throttle=" +
                                      milliseconds(kBetweenBatches) +
                                      "ms/batch, idle=" + milliseconds(kIdleWait) + "ms)");
    for (;;) {
      switch (cycle()) {
        case AfterCycle::Shutdown:
          return;
        case AfterCycle::Again:
          break;
        case AfterCycle::BackOff:
          if (!sleep(kFailureBackoff)) return;
          break;
        case AfterCycle::WaitBetweenBatches:
          if (wake_.wait_for(clock_, kBetweenBatches, stop_))
            debug("Woken up early between batches by notification");
          break;
        case AfterCycle::Idle:
          if (wake_.wait_for(clock_, kIdleWait, stop_)) {
            debug("Woken up from idle, debouncing " + milliseconds(kIdleWakeDebounce) + "ms...");
            if (!sleep(kIdleWakeDebounce)) return;
          }
          break;
      }
      if (stop_.stop_requested()) return;
    }
  }

 private:
  bool sleep(Clock::Duration duration) { return sleep_unless_stopped(clock_, stop_, duration); }

  AfterCycle cycle() {
    if (is_quitting().load() || embed_stop().load()) {
      log::info(kEmbedWorkerTarget, "[EMBED_WORKER] Stop flag set — shutting down.");
      return AfterCycle::Shutdown;
    }
    if (embed_paused().load()) return sleep(kPausePoll) ? AfterCycle::Again : AfterCycle::Shutdown;
    const std::string strategy =
        ollama::read_optional_preference("ai_embedding_strategy").value_or("lazy_idle");
    if (strategy == "disabled") return sleep(kIdleWait) ? AfterCycle::Again : AfterCycle::Shutdown;

    auto targets = fetch_embed_targets(kWorkerBatchLimit);
    if (!targets.ok()) {
      debug("DB error fetching targets: " + targets.error_text());
      return AfterCycle::BackOff;
    }
    if (targets->empty()) {
      debug("No pending items — sleeping " + milliseconds(kIdleWait) + "ms");
      if (strategy == "on_demand") unload_embedding_model();
      return AfterCycle::Idle;
    }
    return embed_targets(*targets) ? AfterCycle::WaitBetweenBatches : AfterCycle::BackOff;
  }

  void unload_embedding_model() {
    const auto client = ollama::get_ollama_client();
    const Json request{{"model", client.embed_model}, {"input", Json::array()}, {"keep_alive", "0s"}};
    if (auto unloaded = ollama::call_server(client, "POST", "/api/embed", request); unloaded.ok())
      debug("Reclaimed memory by unloading embed model on idle");
    else
      debug("Idle embed model unload skipped or failed: " + unloaded.error_text());
  }

  // False when the model server turned out to be unreachable.
  bool embed_targets(const std::vector<EmbedTarget>& targets) {
    const auto client = ollama::get_ollama_client();
    std::vector<std::string> texts;
    texts.reserve(targets.size());
    for (const auto& target : targets) texts.push_back(target.text);

    std::size_t answered = 0;
    if (auto vectors = embed_batch(client, texts, kWorkerBatchTokens); vectors.ok()) {
      answered = std::min(vectors->size(), targets.size());
      for (std::size_t i = 0; i < answered; ++i) save(targets[i], (*vectors)[i]);
      if (answered == targets.size()) return true;
    } else {
      debug("Batch embed failed: " + vectors.error_text() + ". Retrying individually...");
    }
    // The rows the batch answer left without a vector, one at a time.
    for (std::size_t i = answered; i < targets.size(); ++i)
      if (!embed_alone(client, targets[i])) return false;
    return true;
  }

  bool embed_alone(const ollama::OllamaClient& client, const EmbedTarget& target) {
    bool refused = false;
    auto single = embed_single_text(
        client, tokenizer::truncate_tokens_or_keep(target.text, kWorkerSingleTokens),
        [&](const Error& error) {
          refused = true;
          debug("Individual embed failed: " + error.message + ". Attempting safe fallback.");
        });
    if (!single.ok()) {
      debug(std::string(refused ? "Safe fallback failed: " : "Individual embed failed: ") +
            single.error_text() + ". Assuming Ollama is down.");
      return false;
    }
    if (single->vector) (void)save_target_embedding(target, *single->vector);
    return true;
  }

  void save(const EmbedTarget& target, const EmbeddingVector& vector) {
    const auto [kind, id] = label_of(target);
    if (auto saved = save_target_embedding(target, vector); saved.ok())
      debug("Embedded " + kind + (kind == "snippet" ? " " : " entry ") + id);
    else
      debug("Failed to save " + kind + " embedding " + id + ": " + saved.error_text());
  }

  Clock& clock_;
  const std::stop_token& stop_;
  database::WakeSignal& wake_;
};

}  // namespace

void run_embed_worker(Clock& clock, const std::stop_token& stop, database::WakeSignal& wake) {
  EmbedWorker(clock, stop, wake).run();
}

std::optional<std::jthread> start_embed_worker(std::shared_ptr<Clock> clock) {
  return spawn_supervised(
      std::string(kEmbedWorkerThreadName),
      [clock = std::move(clock)](const std::stop_token& stop) { run_embed_worker(*clock, stop); });
}

}  // namespace tavrelo::embeddings
