#include "services/telegram_service/wire_records.h"

namespace tavrelo::telegram {

Result<GetUpdatesResponse> decode_updates(std::string_view body) {
  return json::read_text<GetUpdatesResponse>(body);
}

Result<FileResponse> decode_file(std::string_view body) {
  return json::read_text<FileResponse>(body);
}

}  // namespace tavrelo::telegram
