#include "services/updater/package_download.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "utils/hex.h"
#include "utils/http_client.h"
#include "utils/random.h"
#include "utils/unique_fd.h"

namespace tavrelo::updater {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kConnectTimeout{30};

std::string too_large_text(std::uint64_t max_bytes) {
  return "The update package is larger than the limit of " + std::to_string(max_bytes) + " bytes";
}

std::optional<std::uint64_t> content_length(const std::vector<http::Header>& headers) {
  for (const auto& header : headers) {
    if (header.name.size() != 14 || strncasecmp(header.name.c_str(), "content-length", 14) != 0) continue;
    std::uint64_t value = 0;
    const auto* end = header.value.data() + header.value.size();
    if (std::from_chars(header.value.data(), end, value).ptr == end) return value;
  }
  return std::nullopt;
}

fs::path new_download_path(const fs::path& folder) {
  std::array<std::uint8_t, 8> name{};
  fill_secure_random(name);
  return folder / (".update-" + to_hex(name) + ".part");
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

DownloadedPackage::~DownloadedPackage() {
  std::error_code ignored;
  if (!file_.empty()) fs::remove(file_, ignored);
}

Result<DownloadedPackage> download_package(const PackageDownload& download) {
  DownloadedPackage package(new_download_path(download.folder));
  UniqueFd fd(::open(package.file().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0)
    return Error(std::string("Failed to create the update download file: ") + std::strerror(errno));

  std::optional<std::uint64_t> expected;
  std::uint64_t received = 0;
  bool too_large = false;
  bool write_failed = false;
  const runtime::AbortHandle stop;

  http::Request request;
  request.url = download.url;
  request.headers.push_back({"Accept", "application/octet-stream"});
  request.connect_timeout = kConnectTimeout;
  request.abort = stop;
  request.on_headers = [&](const std::vector<http::Header>& headers) {
    expected = content_length(headers);
    if (expected && *expected > download.max_bytes) {
      too_large = true;
      stop.abort();
    }
  };
  request.on_chunk = [&](std::string_view chunk) {
    if (too_large || write_failed) return;
    if (received + chunk.size() > download.max_bytes) {
      too_large = true;
      stop.abort();
      return;
    }
    if (!write_all(fd.get(), chunk)) {
      write_failed = true;
      stop.abort();
      return;
    }
    received += chunk.size();
    if (download.on_progress) download.on_progress(received, expected);
  };

  auto response = http::send(request);
  if (too_large) return Error(too_large_text(download.max_bytes));
  if (write_failed) return Error("Failed to write the update download file");
  if (!response) return response.error();
  if (response->status < 200 || response->status > 299)
    return Error("Could not download the update package: status " + std::to_string(response->status));
  if (::fsync(fd.get()) != 0) return Error("Failed to write the update download file");
  return package;
}

}  // namespace tavrelo::updater
