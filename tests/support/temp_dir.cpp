#include "support/temp_dir.h"

#include <random>
#include <string>
#include <system_error>

namespace tavrelo::testing {

TempDir::TempDir() {
  std::random_device entropy;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("tavrelo-test-" + std::to_string(entropy()));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tavrelo::testing
