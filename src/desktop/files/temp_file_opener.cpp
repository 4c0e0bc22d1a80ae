#include "desktop/files/temp_file_opener.h"

#include <fstream>

#include "utils/inert_files.h"
#include "utils/random.h"

namespace tavrelo::files {

namespace {

namespace fs = std::filesystem;

bool is_ascii_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

Status write_private_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Error(std::error_code(errno, std::generic_category()).message());
  // Only the user may read what a page handed over.
  std::error_code ignored;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ignored);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    const auto failure = std::error_code(errno, std::generic_category()).message();
    fs::remove(path, ignored);
    return Error(failure);
  }
  return {};
}

}  // namespace

Status check_temp_extension(std::string_view extension) {
  for (char c : extension)
    if (!is_ascii_alphanumeric(c)) return Error(std::string(kInvalidExtension));
  if (!is_inert_extension(extension))
    return Error("Not allowed to open this file type: " + std::string(extension));
  return {};
}

fs::path temp_file_path(const fs::path& temp_dir, std::string_view extension) {
  return temp_dir / ("tavrelo_temp_" + new_uuid_v4() + "." + std::string(extension));
}

Status open_temp_file_then_delete(std::shared_ptr<platform::Opener> opener, const fs::path& temp_dir,
                                  std::span<const std::uint8_t> bytes, std::string_view extension,
                                  runtime::Runtime& runtime) {
  const fs::path path = temp_file_path(temp_dir, extension);
  TAVRELO_TRY(write_private_file(path, bytes));
  runtime.spawn_blocking(
      [opener = std::move(opener), path](const runtime::AbortHandle&) { (void)opener->open_path(path); });
  runtime.delay(kTempFileLifetime, [path](const runtime::AbortHandle&) {
    std::error_code ignored;
    fs::remove(path, ignored);
  });
  return {};
}

}  // namespace tavrelo::files
