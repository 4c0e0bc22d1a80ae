#include "services/telegram_service/photo_fetch.h"

#include <chrono>

#include "services/telegram_service/relay_client.h"
#include "services/telegram_service/wire_records.h"
#include "utils/http_status_text.h"

namespace tavrelo::telegram {

namespace {

constexpr std::size_t kMaxFileLookupBytes = 64 * 1024;

}  // namespace

bool has_image_signature(std::string_view bytes) {
  using namespace std::string_view_literals;
  return bytes.starts_with("\x89PNG\r\n\x1a\n"sv) || bytes.starts_with("\xff\xd8\xff"sv) ||
         bytes.starts_with("GIF87a"sv) || bytes.starts_with("GIF89a"sv) ||
         (bytes.size() >= 12 && bytes.starts_with("RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv);
}

Result<std::string> fetch_telegram_photo(std::string_view token, std::string_view file_id, const Clock& clock,
                                         const runtime::AbortHandle& abort) {
  TAVRELO_ASSIGN_OR_RETURN(RelayClient client, build_relay_client(std::chrono::seconds(30), clock));
  client.set_abort(abort);
  const std::string lookup_tail = "/getFile?file_id=" + std::string(file_id);
  TAVRELO_ASSIGN_OR_RETURN(const http::Response lookup,
                           client.get(client.bot_url(token, lookup_tail), kMaxFileLookupBytes));
  TAVRELO_ASSIGN_OR_RETURN(const FileResponse file, decode_file(lookup.body));
  if (!file.result || !file.result->file_path) return Error("Failed to get file path from Telegram API");
  TAVRELO_ASSIGN_OR_RETURN(http::Response download,
                           client.get(client.file_url(token, *file.result->file_path), kMaxPhotoBytes));
  if (download.status < 200 || download.status > 299)
    return Error("Telegram file download failed: " + http::describe_status(download.status));
  if (!has_image_signature(download.body))
    return Error("Telegram file is not a PNG, JPEG, GIF or WebP image");
  return std::move(download.body);
}

}  // namespace tavrelo::telegram
