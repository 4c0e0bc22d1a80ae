#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

struct zip;
struct zip_file;

// Thin owners of libzip archives with the entry options every backup uses: Deflate at the
// writer's default level, the earliest DOS stamp (1980-01-01 00:00:00), no comment.
namespace tavrelo::backup {

// Entry sizes a reader accepts before inflating anything, against archives that expand without
// end: a JSON document and one attachment file.
inline constexpr std::uint64_t kMaxDocumentEntryBytes = 64ull << 20;
inline constexpr std::uint64_t kMaxAttachmentEntryBytes = 100ull << 20;
inline constexpr std::string_view kEntryTooLarge = "Backup entry too large";

struct ZipCloser {
  void operator()(zip* archive) const;
};
using ZipHandle = std::unique_ptr<zip, ZipCloser>;

class ZipWriter {
 public:
  // Creates (or replaces) the file. The error is libzip's text.
  static Result<ZipWriter> create(const std::filesystem::path& path);

  // Deflate's default level, or its fastest one: attachments are mostly pictures and documents
  // compressed already, where the default level spends several times longer for a few percent.
  enum class Level { Default, Fastest };

  // Adds an entry holding `bytes`. Fails with libzip's text; the bytes stay owned by the writer
  // until `finish`, which is when libzip compresses them.
  Status add(std::string_view name, std::string bytes, Level level = Level::Default);
  // Writes the central directory and closes the file.
  Status finish();

 private:
  explicit ZipWriter(ZipHandle archive) : archive_(std::move(archive)) {}

  ZipHandle archive_;
  std::deque<std::string> contents_;
};

class ZipReader {
 public:
  // "Failed to open backup file: …" when the file cannot be opened, "Failed to read zip archive: …"
  // when it holds no zip archive.
  static Result<ZipReader> open(const std::filesystem::path& path);

  std::uint64_t entry_count() const;
  // The entry's index, or libzip's text for a missing name.
  Result<std::uint64_t> locate(std::string_view name) const;
  Result<std::string> entry_name(std::uint64_t index) const;
  // The whole decompressed entry, its checksum verified; `kEntryTooLarge` past `limit` bytes.
  Result<std::string> read(std::uint64_t index, std::uint64_t limit) const;
  // Passes the decompressed bytes to `sink` piece by piece (at most 8 KiB each), checksum verified.
  Status stream(std::uint64_t index, std::uint64_t limit,
                const std::function<Status(std::string_view piece)>& sink) const;
  // The declared (uncompressed) size of an entry.
  Result<std::uint64_t> declared_size(std::uint64_t index) const;
  // The size of an entry's compressed data in the archive.
  Result<std::uint64_t> compressed_size(std::uint64_t index) const;

 private:
  explicit ZipReader(ZipHandle archive) : archive_(std::move(archive)) {}

  ZipHandle archive_;
};

}  // namespace tavrelo::backup
