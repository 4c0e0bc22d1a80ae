#include "backup/zip_archive.h"

#include <fcntl.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

#include "utils/unique_fd.h"

namespace tavrelo::backup {

namespace {

constexpr std::uint16_t kEarliestDosDate = 0x0021;  // 1980-01-01
constexpr std::uint16_t kMidnightDosTime = 0;
constexpr std::size_t kPieceBytes = 8192;

std::string error_code_text(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

Error archive_error(zip* archive) {
  return Error(zip_strerror(archive));
}

// One size the archive records for an entry; an entry without it is taken as too large.
Result<std::uint64_t> entry_size(zip* archive, std::uint64_t index, zip_uint64_t known,
                                 zip_uint64_t zip_stat_t::*size) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0) return archive_error(archive);
  if (!(stat.valid & known)) return Error(std::string(kEntryTooLarge));
  return static_cast<std::uint64_t>(stat.*size);
}

struct ZipFileCloser {
  void operator()(zip_file* file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file, ZipFileCloser>;

}  // namespace

void ZipCloser::operator()(zip* archive) const {
  zip_discard(archive);
}

Result<ZipWriter> ZipWriter::create(const std::filesystem::path& path) {
  int code = 0;
  zip* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) return Error(error_code_text(code));
  return ZipWriter(ZipHandle(archive));
}

Status ZipWriter::add(std::string_view name, std::string bytes, Level level) {
  zip* archive = archive_.get();
  const std::string& kept = contents_.emplace_back(std::move(bytes));
  zip_source_t* source = zip_source_buffer(archive, kept.data(), kept.size(), 0);
  if (!source) return archive_error(archive);
  const std::string entry(name);
  const zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(source);
    return archive_error(archive);
  }
  const auto at = static_cast<zip_uint64_t>(index);
  const zip_uint32_t deflate_level = level == Level::Fastest ? 1 : 0;  // 0: libzip's default
  if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, deflate_level) != 0 ||
      zip_file_set_dostime(archive, at, kMidnightDosTime, kEarliestDosDate, 0) != 0)
    return archive_error(archive);
  return {};
}

Status ZipWriter::finish() {
  if (zip_close(archive_.get()) != 0) return archive_error(archive_.get());
  (void)archive_.release();  // zip_close freed it
  contents_.clear();
  return {};
}

Result<ZipReader> ZipReader::open(const std::filesystem::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return Error("Failed to open backup file: " + std::string(std::strerror(errno)));
  int code = 0;
  zip* archive = zip_fdopen(fd.get(), ZIP_RDONLY, &code);
  if (!archive) return Error("Failed to read zip archive: " + error_code_text(code));
  (void)fd.release();  // the archive owns the descriptor now
  return ZipReader(ZipHandle(archive));
}

std::uint64_t ZipReader::entry_count() const {
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

Result<std::uint64_t> ZipReader::locate(std::string_view name) const {
  const std::string entry(name);
  const zip_int64_t index = zip_name_locate(archive_.get(), entry.c_str(), 0);
  if (index < 0) return archive_error(archive_.get());
  return static_cast<std::uint64_t>(index);
}

Result<std::string> ZipReader::entry_name(std::uint64_t index) const {
  const char* name = zip_get_name(archive_.get(), index, 0);
  if (!name) return archive_error(archive_.get());
  return std::string(name);
}

Result<std::uint64_t> ZipReader::declared_size(std::uint64_t index) const {
  return entry_size(archive_.get(), index, ZIP_STAT_SIZE, &zip_stat_t::size);
}

Result<std::uint64_t> ZipReader::compressed_size(std::uint64_t index) const {
  return entry_size(archive_.get(), index, ZIP_STAT_COMP_SIZE, &zip_stat_t::comp_size);
}

Status ZipReader::stream(std::uint64_t index, std::uint64_t limit,
                         const std::function<Status(std::string_view piece)>& sink) const {
  TAVRELO_ASSIGN_OR_RETURN(const std::uint64_t size, declared_size(index));
  if (size > limit) return Error(std::string(kEntryTooLarge));
  ZipFileHandle file(zip_fopen_index(archive_.get(), index, 0));
  if (!file) return archive_error(archive_.get());
  char piece[kPieceBytes];
  std::uint64_t total = 0;
  while (true) {
    const zip_int64_t got = zip_fread(file.get(), piece, sizeof piece);
    if (got < 0) return Error(zip_file_strerror(file.get()));
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
    // The declared size is the archive's own claim; the inflated stream is held to the limit too.
    if (total > limit) return Error(std::string(kEntryTooLarge));
    TAVRELO_TRY(sink(std::string_view(piece, static_cast<std::size_t>(got))));
  }
  return {};
}

Result<std::string> ZipReader::read(std::uint64_t index, std::uint64_t limit) const {
  std::string bytes;
  TAVRELO_TRY(stream(index, limit, [&bytes](std::string_view piece) -> Status {
    bytes.append(piece);
    return {};
  }));
  return bytes;
}

}  // namespace tavrelo::backup
