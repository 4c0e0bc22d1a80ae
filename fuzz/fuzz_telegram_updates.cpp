// Replies of the Telegram relay to getUpdates and getFile: whatever the relay sends, decoding
// either fails or gives records, and never more updates or photo sizes than the reply has objects.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "services/telegram_service/wire_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrelo;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::size_t objects = 0;
  for (char c : body) objects += c == '{' ? 1 : 0;
  if (const auto updates = telegram::decode_updates(body); updates.ok() && updates->result) {
    std::size_t records = updates->result->size();
    for (const auto& update : *updates->result)
      if (update.message && update.message->photo) records += update.message->photo->size();
    FUZZ_CHECK(records <= objects);
  }
  (void)telegram::decode_file(body);
  return 0;
}
