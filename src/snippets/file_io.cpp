#include "snippets/file_io.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace tavrelo::services {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

Error os_error(int code) { return Error(std::error_code(code, std::generic_category()).message()); }

}  // namespace

Status write_file_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return os_error(errno);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return os_error(errno);
  if (std::fclose(file.release()) != 0) return os_error(errno);
  return {};
}

Result<Bytes> read_file_bytes(const std::filesystem::path& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return os_error(errno);
  Bytes bytes;
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) return os_error(errno);
  return bytes;
}

Status create_folders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Error(error.message());
  return {};
}

}  // namespace tavrelo::services
