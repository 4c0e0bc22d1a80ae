#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace tavrelo::database::bench {

// A fresh folder under the system temp folder, removed with its content afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    std::random_device entropy;
    path_ = std::filesystem::temp_directory_path() / ("tavrelo-bench-" + std::to_string(entropy()));
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tavrelo::database::bench
