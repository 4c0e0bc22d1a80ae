#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "clipboard/history_events.h"
#include "clipboard/history_fetch.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "fakes/fake_model_server.h"
#include "ollama/client.h"
#include "ollama/embed.h"
#include "services/embeddings/vector_codec.h"
#include "utils/rfc3339.h"

// The clipboard history with 100,000 entries: the first page (cold and cached) and a search over
// every entry, ranked by text alone (model server unreachable) and by meaning and text.
namespace tavrelo::clipboard::bench {
namespace {

constexpr int kEntries = 100'000;
constexpr std::size_t kDimension = 768;

const std::vector<std::string> kWords{"meeting", "invoice",  "project",  "deadline", "report", "client",
                                      "budget",  "design",   "review",   "release",  "server", "deploy",
                                      "config",  "function", "variable", "query",    "table",  "index",
                                      "commit",  "branch",   "coffee",   "address",  "phone",  "holiday",
                                      "travel",  "ticket",   "order",    "refund",   "policy", "contract"};

// A folder with a started database of kEntries rows, each with a stored embedding; some are
// favourites, some pinned, some tagged. Built once for the whole run.
class HistoryFixture {
 public:
  HistoryFixture() {
    std::random_device entropy;
    folder_ = std::filesystem::temp_directory_path() / ("tavrelo-bench-history-" + std::to_string(entropy()));
    auto report = database::initialize_storage(folder_);
    if (!report.database_ready) throw std::runtime_error(report.error.value_or("storage did not start"));
    fill();
  }
  ~HistoryFixture() {
    database::shared_connection().clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void use_model_server(const std::string& url) {
    (void)database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
      auto statement = connection.prepare("INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
      if (!statement) return statement.error();
      (void)statement->bind_text(1, "ollama_url");
      (void)statement->bind_text(2, url);
      (void)statement->run();
      statement->reset();
      (void)statement->bind_text(1, "embed_model");
      (void)statement->bind_text(2, "embedder");
      return statement->run();
    });
  }

 private:
  // Raw statements: the bench binds the embedding blob, which the statement wrapper does not.
  static database::StatementHandle prepare(database::Connection& connection, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection.handle(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    return database::StatementHandle(raw);
  }

  static void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

  void fill() {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
    std::uniform_int_distribution<int> length(8, 30);
    std::uniform_int_distribution<int> byte(-127, 127);
    const auto now = std::chrono::system_clock::now();
    (void)database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
      (void)connection.execute("BEGIN");
      auto insert = prepare(connection,
                            "INSERT INTO clipboard_history (content, content_type, source_app, created_at, "
                            "is_favorite, pinned_order, use_count, content_hash, embedding) "
                            "VALUES (?1, 'Text', 'editor.exe', ?2, ?3, ?4, ?5, ?6, ?7)");
      auto tag = prepare(connection, "INSERT INTO clipboard_entry_tags (entry_id, tag) VALUES (?1, 'work')");
      std::vector<float> vector(kDimension);
      for (int i = 0; i < kEntries; ++i) {
        std::string content;
        for (int w = length(random); w > 0; --w) content += kWords[word(random)] + " ";
        content += "#" + std::to_string(i);
        for (auto& value : vector) value = static_cast<float>(byte(random)) / 127.0f;
        const auto blob = embeddings::encode_embedding_blob(vector);
        const bool favourite = i % 5000 == 0;
        bind_text(insert.get(), 1, content);
        bind_text(insert.get(), 2, format_rfc3339(now - std::chrono::seconds(60 * (kEntries - i))));
        sqlite3_bind_int(insert.get(), 3, favourite ? 1 : 0);
        sqlite3_bind_int(insert.get(), 4, favourite ? i / 5000 : 0);
        sqlite3_bind_int(insert.get(), 5, i % 7);
        bind_text(insert.get(), 6, "hash-" + std::to_string(i));
        sqlite3_bind_blob(insert.get(), 7, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        if (i % 50 == 0) {
          sqlite3_bind_int64(tag.get(), 1, sqlite3_last_insert_rowid(connection.handle()));
          sqlite3_step(tag.get());
          sqlite3_reset(tag.get());
        }
      }
      TAVRELO_TRY(connection.execute("COMMIT"));
      // As a long-used database is: its pages in the main file, not in a write-ahead log of the fill.
      return connection.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    });
  }

  std::filesystem::path folder_;
};

HistoryFixture& fixture() {
  static HistoryFixture built;
  return built;
}

HistoryRequest first_page_request() {
  HistoryRequest request;
  request.limit = 50;
  request.include_images = false;
  return request;
}

HistoryRequest search_request(std::string text) {
  HistoryRequest request;
  request.search = std::move(text);
  request.include_images = false;
  return request;
}

void forget_caches() {
  clear_clipboard_page_cache();
  invalidate_clipboard_history_cache();
}

void BM_FirstPageCold(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    forget_caches();
    auto page = get_clipboard_history(first_page_request());
    if (!page || page->size() != 50) state.SkipWithError("first page failed");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_FirstPageCold)->Unit(benchmark::kMillisecond);

void BM_FirstPageCached(benchmark::State& state) {
  fixture();
  forget_caches();
  (void)get_clipboard_history(first_page_request());
  for (auto _ : state) {
    auto page = get_clipboard_history(first_page_request());
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_FirstPageCached)->Unit(benchmark::kMicrosecond);

// Every search reads all entries: "#9999" matches a handful, "invoice" most of them (the
// candidates stop at 1000).
void search_all(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    clear_clipboard_page_cache();
    auto found = get_clipboard_history(search_request(text));
    if (!found || found->empty()) state.SkipWithError("search failed");
    benchmark::DoNotOptimize(found);
  }
}

void BM_SearchTextOnly(benchmark::State& state, const char* text) {
  fixture().use_model_server("http://127.0.0.1:1");
  search_all(state, text);
}
BENCHMARK_CAPTURE(BM_SearchTextOnly, rare, "#9999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchTextOnly, common, "invoice")->Unit(benchmark::kMillisecond);

void BM_SearchMeaningAndText(benchmark::State& state, const char* text) {
  fakes::FakeModelServer server;
  server.set_embedding_dimension(kDimension);
  fixture().use_model_server(server.base_url());
  search_all(state, text);
}
BENCHMARK_CAPTURE(BM_SearchMeaningAndText, rare, "#9999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchMeaningAndText, common, "invoice")->Unit(benchmark::kMillisecond);

// The embedding request alone, against the in-process fake server: the part of a meaning-ranked
// search that a real model server replaces with its own time.
void BM_EmbedSearchTextRoundTrip(benchmark::State& state) {
  fakes::FakeModelServer server;
  server.set_embedding_dimension(kDimension);
  fixture().use_model_server(server.base_url());
  const auto client = ollama::get_ollama_client();
  for (auto _ : state) {
    auto vectors = ollama::embed_texts(client, {"invoice"});
    if (!vectors) state.SkipWithError("embedding failed");
    benchmark::DoNotOptimize(vectors);
  }
}
BENCHMARK(BM_EmbedSearchTextRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::clipboard::bench
