#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ollama/client.h"
#include "utils/json.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::ollama {

struct CallOptions {
  bool with_auth = true;  // the bearer key, where the request kind carries it
  std::function<void(std::string_view chunk)> on_chunk;
  std::optional<runtime::AbortHandle> abort;
  std::optional<std::chrono::milliseconds> total_timeout;  // overrides the client's limit (0: none)
  std::optional<std::chrono::milliseconds> inactivity_timeout;
  std::optional<std::chrono::milliseconds> connect_timeout;
};

// Sends `body` (or nothing when null) to base_url + path. A transport failure gives the HTTP
// client's text; a status outside 200..299 gives "Ollama API error (status 404 Not Found): <body>"
// (body not read when streaming: "Ollama API error: 404 Not Found"). Success: the body text.
Result<std::string> call_server(const OllamaClient& client, std::string_view method, std::string_view path,
                                const Json& body, const CallOptions& options = {});

// True for the failures of a reply with a status outside 200..299: the server answered and refused
// the request (as opposed to a server that could not be reached).
bool is_status_error(const Error& error);

// Reads a reply with the strict reader; failures read "error decoding response body: <why>".
template <typename T>
Result<T> decode_reply(std::string_view text);

}  // namespace tavrelo::ollama

#include "utils/json_record.h"

namespace tavrelo::ollama {

inline constexpr std::string_view kDecodeErrorPrefix = "error decoding response body: ";

template <typename T>
Result<T> decode_reply(std::string_view text) {
  auto value = json::read_text<T>(text);
  if (!value.ok()) return Error(std::string(kDecodeErrorPrefix) + value.error_text());
  return value;
}

}  // namespace tavrelo::ollama
