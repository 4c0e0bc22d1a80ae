#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "utils/result.h"

namespace tavrelo::updater {

// Larger than any release package this program ships, small enough that a hostile or broken
// server cannot fill the disk.
inline constexpr std::uint64_t kMaxPackageBytes = 512ULL * 1024 * 1024;

// A package downloaded into a private (0600) file; the file is removed with this object.
class DownloadedPackage {
 public:
  explicit DownloadedPackage(std::filesystem::path file) : file_(std::move(file)) {}
  ~DownloadedPackage();
  DownloadedPackage(DownloadedPackage&& other) noexcept : file_(std::exchange(other.file_, {})) {}
  DownloadedPackage& operator=(DownloadedPackage&&) = delete;
  DownloadedPackage(const DownloadedPackage&) = delete;
  DownloadedPackage& operator=(const DownloadedPackage&) = delete;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// The running total after a chunk, and the size the server announced (none without a
// Content-Length).
using DownloadProgress = std::function<void(std::uint64_t received, std::optional<std::uint64_t> expected)>;

struct PackageDownload {
  std::string url;
  std::filesystem::path folder;  // where the private file is made (the data folder)
  std::uint64_t max_bytes = kMaxPackageBytes;
  DownloadProgress on_progress;
};

// Streams the package into a new private file in `folder`. Fails on a status outside 200-299, a
// transfer error, or a body (announced or received) over `max_bytes`; no file is left behind then.
Result<DownloadedPackage> download_package(const PackageDownload& download);

}  // namespace tavrelo::updater
