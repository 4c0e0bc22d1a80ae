// The bytes a local client sends before the HTTP library sees them: where the head ends and how
// long the body says it is.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "host/server/request_head.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto head = tavrelo::host::find_request_head(bytes);
  if (!head) return 0;
  FUZZ_CHECK(head->length >= 2 && head->length <= bytes.size());
  FUZZ_CHECK(bytes[head->length - 1] == '\n');
  // The head is found as soon as it is complete, so more bytes after it never change it.
  const auto again = tavrelo::host::find_request_head(bytes.substr(0, head->length));
  FUZZ_CHECK(again && again->length == head->length && again->body_length == head->body_length);
  return 0;
}
