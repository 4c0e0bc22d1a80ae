// What another device sends to "/p2p/sync": the envelope from the network, and the message it
// carries once opened. Whatever is read is written back to the same record, and a message keeps
// its sequence number through the round trip.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "lan_transfer/sync/sync_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrelo::lan_transfer;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto envelope = parse_encrypted_sync_payload(text); envelope.ok()) {
    auto again = parse_encrypted_sync_payload(write_encrypted_sync_payload(*envelope));
    FUZZ_CHECK(again.ok() && *again == *envelope);
  }
  if (auto message = parse_sync_message(text); message.ok()) {
    const std::string written = write_sync_message(*message);
    auto again = parse_sync_message(written);
    FUZZ_CHECK(again.ok() && *again == *message);
    FUZZ_CHECK(write_sync_message(*again) == written);
  }
  return 0;
}
