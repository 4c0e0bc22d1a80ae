// The head of a request to the LAN port, as its bytes arrive: however the network cuts them into
// pieces, the parser reaches the same request, the same refusal and the same start of the body.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "lan_transfer/handlers/lan_routes.h"
#include "lan_transfer/handlers/request_head.h"

namespace {

using tavrelo::lan_transfer::RequestHeadParser;

struct Outcome {
  RequestHeadParser::State state;
  tavrelo::lan_transfer::LanRequest request;
  std::string leftover;
};

// Feeds `bytes` in pieces of `piece` bytes (all at once for 0); `at_end` closes the stream after.
// The leftover is what the server takes as the body's start, and the bytes that came after it.
Outcome parse(std::string_view bytes, std::size_t piece, bool at_end) {
  RequestHeadParser parser(tavrelo::lan_transfer::HeadLimits{256, 8});
  auto state = RequestHeadParser::State::NeedMore;
  const std::size_t step = piece == 0 ? std::max<std::size_t>(bytes.size(), 1) : piece;
  std::size_t at = 0;
  for (; at < bytes.size() && state == RequestHeadParser::State::NeedMore; at += step)
    state = parser.feed(bytes.substr(at, step));
  if (at_end && state == RequestHeadParser::State::NeedMore) state = parser.finish();
  Outcome outcome{state, parser.request(), {}};
  if (state == RequestHeadParser::State::Complete)
    outcome.leftover = parser.take_leftover() + std::string(bytes.substr(std::min(at, bytes.size())));
  return outcome;
}

bool same_request(const tavrelo::lan_transfer::LanRequest& a, const tavrelo::lan_transfer::LanRequest& b) {
  return a.method == b.method && a.path == b.path && a.headers == b.headers &&
         a.content_length == b.content_length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 17;
  const bool at_end = (data[0] & 0x80) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const Outcome whole = parse(bytes, 0, at_end);
  const Outcome cut = parse(bytes, piece, at_end);
  FUZZ_CHECK(whole.state == cut.state);
  if (whole.state != RequestHeadParser::State::Complete) return 0;
  FUZZ_CHECK(same_request(whole.request, cut.request));
  // Whatever follows the head is left for the body, byte for byte.
  FUZZ_CHECK(whole.leftover == cut.leftover);
  FUZZ_CHECK(bytes.ends_with(whole.leftover));
  FUZZ_CHECK(whole.request.headers.size() <= 8);
  // No announced length makes the server read more than its largest route limit.
  FUZZ_CHECK(tavrelo::lan_transfer::body_bytes_to_read(whole.request) <=
             tavrelo::lan_transfer::kSyncBodyLimit);
  for (const auto& [name, value] : whole.request.headers)
    FUZZ_CHECK(std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
  return 0;
}
