#include "services/downloads/image_import.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/image_codec.h"
#include "services/downloads/download_names.h"
#include "utils/base64.h"
#include "utils/utf8.h"

namespace tavrelo::downloads {

namespace fs = std::filesystem;

namespace {

std::optional<std::vector<std::uint8_t>> read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool is_svg(std::string_view extension) {
  return extension.size() == 3 && (extension[0] | 0x20) == 's' && (extension[1] | 0x20) == 'v' &&
         (extension[2] | 0x20) == 'g';
}

}  // namespace

DownloadedImageImport::DownloadedImageImport(ImageImportServices services) : services_(std::move(services)) {}

bool DownloadedImageImport::offer(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  const std::string name = utf8::to_valid(path.filename().native());
  if (is_ignored_download(name)) return false;
  const std::string_view extension = download_extension(name);
  if (extension.empty() || !is_image_extension(extension)) return false;
  std::lock_guard lock(mutex_);
  if (imported_.contains(path)) return false;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size == 0 || size > kMaxImportedImageBytes) return false;
  if (services_.history_enabled && !services_.history_enabled()) return false;
  services_.clock->sleep_for(kImportSettleTime);
  const std::optional<std::vector<std::uint8_t>> bytes = read_whole(path);
  if (!bytes || bytes->size() > kMaxImportedImageBytes) return false;
  if (!is_svg(extension) && !platform::decode_image(*bytes).ok()) return false;
  clipboard::NewClipboardEntry entry;
  entry.content = "[Downloaded Image: " + name + "]";
  entry.content_type = "Image";
  // Which program wrote the file is not known (a browser, a screenshot tool, a converter): the
  // entry names where it came from.
  entry.source_app = std::string(kDownloadedImageSource);
  entry.image_data = base64_encode(*bytes);
  const bool stored = services_.add_entry(entry);
  imported_.insert(path);
  return stored;
}

}  // namespace tavrelo::downloads
