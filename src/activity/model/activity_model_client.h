#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ollama/chat_types.h"
#include "utils/clock.h"

// The activity worker's own client of the local model server: one chat endpoint, JSON in and
// out, no streaming, no key, only the numeric loopback address, three attempts per request.
namespace tavrelo::activity {

struct ActivityModelClient {
  std::string base_url = "http://localhost:11434";
  std::string model;
  std::chrono::seconds timeout{300};
  // The only server address accepted begins with this; tests point it at their own server.
  std::string required_prefix = "http://127.0.0.1:11434";
};

// From the preferences `ollama_url` and `text_model`.
ActivityModelClient activity_model_client_from_preferences();

struct OllamaRequest {
  std::string model;
  std::vector<ollama::ChatMessage> messages;
  bool stream = false;
  std::optional<std::string> format;  // left out of the JSON when absent
};

struct OllamaResponse {
  ollama::ChatMessage message;
};

enum class ActivityModelError {
  EndpointRejected,  // the address is not allowed; nothing was sent
  Timeout,           // the last attempt ran out of time
  RequestFailed,     // the last attempt failed otherwise, or answered outside 2xx
  InvalidResponse,   // a 2xx reply that is no chat response
};

std::string_view activity_model_error_name(ActivityModelError error);

using ActivityModelReply = std::variant<OllamaResponse, ActivityModelError>;

// The request as the server reads it: model, messages, stream, then format when given.
std::string ollama_request_json(const OllamaRequest& request);

// POSTs to "<base_url>/api/chat". A transport failure or a status outside 2xx is tried again
// after 2 s, then 4 s of `clock`; a 2xx reply is read once.
ActivityModelReply send_activity_model_request(const ActivityModelClient& client,
                                               const OllamaRequest& request, Clock& clock);

}  // namespace tavrelo::activity
