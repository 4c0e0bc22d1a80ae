#include "published_log.h"

#include <memory>

#include "bench/database/bench_folder.h"
#include "logging/startup.h"

namespace tavrelo::magic_menu::bench {

void publish_file_log() {
  // The folder outlives the logger writing into it.
  static const database::bench::BenchFolder folder;
  static const std::shared_ptr<log::LogManager> logger = log::open_file_logging(folder.path());
}

}  // namespace tavrelo::magic_menu::bench
