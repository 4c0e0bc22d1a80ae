// What another device answers to a clipboard pull: records that are read are written back to the
// same records.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "clipboard/peers/peer_exchange_record.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrelo::clipboard;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto records = parse_sync_clipboard_entries(text); records.ok()) {
    for (const SyncClipboardEntry& record : *records) {
      auto again = parse_sync_clipboard_entry(write_sync_clipboard_entry(record));
      FUZZ_CHECK(again.ok() && *again == record);
    }
  }
  if (auto record = parse_sync_clipboard_entry(text); record.ok()) {
    auto again = parse_sync_clipboard_entry(write_sync_clipboard_entry(*record));
    FUZZ_CHECK(again.ok() && *again == *record);
  }
  return 0;
}
