#include "bench/support/snippet_library.h"

#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "snippets/snippet_store.h"

namespace tavrelo::snippets::bench {

BenchDataFolder::BenchDataFolder(std::string_view prefix) {
  std::random_device entropy;
  folder_ = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(entropy()));
  database::initialize_storage(folder_);
}

BenchDataFolder::~BenchDataFolder() {
  database::shared_connection().clear();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void seed_snippet_library(int count, const std::function<void(int, Snippet&)>& shape) {
  std::vector<Snippet> list;
  for (int i = 0; i < count; ++i) {
    auto s = new_snippet("Snippet " + std::to_string(i), "kw" + std::to_string(i),
                         "Expansion text number " + std::to_string(i) + " with a few words in it", "",
                         std::nullopt);
    s.is_favorite = i % 50 == 0;
    s.enabled = i % 10 != 0;
    shape(i, s);
    list.push_back(std::move(s));
  }
  (void)services::restore_snippets(list);
  (void)database::shared_connection().with_connection(
      [](database::Connection& connection) { return connection.execute("PRAGMA wal_checkpoint(TRUNCATE)"); });
}

}  // namespace tavrelo::snippets::bench
