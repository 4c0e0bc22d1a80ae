#include "embeddings/re_embed.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "core/tokenizer/token_counter.h"
#include "database/shared_connection.h"
#include "ollama/client.h"
#include "ollama/embed.h"
#include "embeddings/embed_worker_control.h"
#include "embeddings/embedding_store.h"
#include "embeddings/single_embedding.h"
#include "snippets/snippet_store.h"
#include "utils/log.h"

namespace tavrelo::embeddings {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kEmbedServiceTarget = "tavrelo_lib::services::embed_service";
constexpr Clock::Duration kPausePoll = 100ms;
constexpr Clock::Duration kProgressInterval = 100ms;

Status clear_history_vectors() {
  return database::shared_connection().with_connection([](database::Connection& connection) -> Status {
    TAVRELO_TRY(connection.execute("UPDATE clipboard_history SET embedding = NULL"));
    return connection.execute("UPDATE snippet_history SET embedding = NULL");
  });
}

// Rate-limited "embed_progress" updates; the last one (current == total) always goes out.
class ProgressReporter {
 public:
  ProgressReporter(const ProgressSink& sink, Clock& clock, std::uint64_t current, std::uint64_t total)
      : sink_(sink), clock_(clock), progress_{current, total}, last_sent_(clock.steady_now()) {}

  void advance(std::uint64_t by) {
    progress_.current += by;
    const auto now = clock_.steady_now();
    if (progress_.current != progress_.total && now - last_sent_ < kProgressInterval) return;
    last_sent_ = now;
    if (sink_) sink_(progress_);
  }

 private:
  const ProgressSink& sink_;
  Clock& clock_;
  EmbedProgress progress_;
  Clock::SteadyTime last_sent_;
};

class ReEmbedRun {
 public:
  ReEmbedRun(const ReEmbedOptions& options, Clock& clock, ProgressReporter& progress)
      : options_(options), clock_(clock), progress_(progress), client_(ollama::get_ollama_client()) {}

  ReEmbedResult run(const std::vector<const snippets::Snippet*>& work) {
    // A short first request loads the model before the real batches; its answer is not used.
    (void)ollama::embed_texts(client_, {"test"});
    for (std::size_t start = 0; start < work.size(); start += options_.batch_size) {
      if (!may_continue()) break;
      const auto end = std::min(work.size(), start + options_.batch_size);
      if (!embed_batch_of(std::vector(work.begin() + static_cast<std::ptrdiff_t>(start),
                                      work.begin() + static_cast<std::ptrdiff_t>(end))))
        break;
    }
    return std::move(result_);
  }

 private:
  // Waits out a pause; false once a stop is asked for.
  bool may_continue() {
    while (!embed_stop().load() && embed_paused().load()) clock_.sleep_for(kPausePoll);
    return !embed_stop().load();
  }

  // False when a stop ended the batch early.
  bool embed_batch_of(const std::vector<const snippets::Snippet*>& batch) {
    std::vector<std::string> texts;
    texts.reserve(batch.size());
    for (const auto* snippet : batch) texts.push_back(snippet_embedding_text(*snippet));

    std::size_t answered = 0;
    if (auto vectors = embed_batch(client_, texts, options_.max_tokens); vectors.ok()) {
      answered = std::min(vectors->size(), batch.size());
      for (std::size_t i = 0; i < answered; ++i) {
        save(*batch[i], (*vectors)[i], kSaveFailed);
        progress_.advance(1);
      }
    }
    // Snippets the batch answer left without a vector go one at a time.
    for (std::size_t i = answered; i < batch.size(); ++i) {
      if (!may_continue()) return false;
      embed_alone(*batch[i], texts[i]);
    }
    if (answered < batch.size()) progress_.advance(batch.size() - answered);
    return true;
  }

  void embed_alone(const snippets::Snippet& snippet, const std::string& text) {
    auto single = embed_single_text(
        client_, tokenizer::truncate_tokens_or_keep(text, options_.max_tokens / 2), [&](const Error& error) {
          log::warn(kEmbedServiceTarget, "Ollama API error: " + error.message +
                                             " (tried halved context). Attempting minimal fallback for " +
                                             snippet.uuid);
        });
    if (!single.ok()) {
      log::warn(kEmbedServiceTarget, "No embedding for " + snippet.uuid + ": " + single.error_text());
      result_.failures.push_back(
          {snippet.uuid, snippet.name, std::string(kGenerationFailedPrefix) + single.error_text()});
      return;
    }
    if (single->vector) save(snippet, *single->vector, single->fallback ? kFallbackSaveFailed : kSaveFailed);
  }

  void save(const snippets::Snippet& snippet, const EmbeddingVector& vector, std::string_view reason) {
    if (save_snippet_embedding(snippet.uuid, vector).ok())
      ++result_.successful;
    else
      result_.failures.push_back({snippet.uuid, snippet.name, std::string(reason)});
  }

  const ReEmbedOptions& options_;
  Clock& clock_;
  ProgressReporter& progress_;
  const ollama::OllamaClient client_;
  ReEmbedResult result_;
};

}  // namespace

std::string snippet_embedding_text(const snippets::Snippet& snippet) {
  return "name: " + snippet.name + " | keyword: " + snippet.keyword +
         " | description: " + snippet.description + " | content: " + snippet.snippet;
}

Result<ReEmbedResult> force_re_embed_all(const ReEmbedOptions& options, const ProgressSink& progress,
                                         Clock& clock) {
  if (options.batch_size == 0) return Error(std::string(kBatchSizeTooSmall));
  if (!options.resume) TAVRELO_TRY(clear_history_vectors());
  TAVRELO_ASSIGN_OR_RETURN(const auto snippets, services::get_all_snippets());
  embed_stop().store(false);
  embed_paused().store(false);

  std::set<std::string> embedded;
  if (options.resume || options.total_partitions >= 2) {
    TAVRELO_ASSIGN_OR_RETURN(embedded, list_embedded_snippet_uuids());
  }
  std::uint64_t enabled_total = 0;
  std::uint64_t already_done = 0;
  std::vector<const snippets::Snippet*> work;
  for (std::size_t position = 0; position < snippets.size(); ++position) {
    const auto& snippet = snippets[position];
    if (!snippet.enabled) continue;
    ++enabled_total;
    const bool has_vector = embedded.contains(snippet.uuid);
    if (options.resume && has_vector) ++already_done;
    const bool in_partition =
        options.total_partitions <= 1 || position % options.total_partitions == options.partition;
    if (in_partition && !(options.resume && has_vector)) work.push_back(&snippet);
  }
  if (work.empty()) return ReEmbedResult{};

  const std::uint64_t total = options.resume && enabled_total != 0 ? enabled_total : work.size();
  ProgressReporter reporter(progress, clock, already_done, total);
  auto result = ReEmbedRun(options, clock, reporter).run(work);
  for (const auto& failure : result.failures)
    log::warn(kEmbedServiceTarget,
              "Embedding failed for snippet uuid=" + failure.uuid + " reason=" + failure.reason);
  return result;
}

Json to_json(const ReEmbedResult& result) {
  Json failures = Json::array();
  for (const auto& failure : result.failures)
    failures.push_back(Json{{"uuid", failure.uuid}, {"name", failure.name}, {"reason", failure.reason}});
  return Json{{"successful", result.successful},
              {"failed", result.failures.size()},
              {"failures", std::move(failures)}};
}

Json to_json(const EmbedProgress& progress) {
  const double percentage = progress.total == 0 ? 0.0
                                                : static_cast<double>(progress.current) /
                                                      static_cast<double>(progress.total) * 100.0;
  return Json{{"current", progress.current}, {"total", progress.total}, {"percentage", percentage}};
}

}  // namespace tavrelo::embeddings
