#include "activity/model/activity_model_client.h"

#include "ollama/preferences.h"
#include "ollama/security.h"
#include "utils/http_client.h"
#include "utils/json_record.h"

namespace tavrelo::json {

template <>
struct RecordTraits<activity::OllamaResponse> {
  using R = activity::OllamaResponse;
  static constexpr std::string_view name = "OllamaResponse";
  static auto fields() { return std::make_tuple(field("message", &R::message)); }
};

}  // namespace tavrelo::json

namespace tavrelo::activity {
namespace {

constexpr int model_attempts = 3;
constexpr std::string_view timed_out_cause = "operation timed out";

bool successful(long status) {
  return status >= 200 && status <= 299;
}

}  // namespace

ActivityModelClient activity_model_client_from_preferences() {
  ActivityModelClient client;
  if (auto url = ollama::read_optional_preference("ollama_url")) client.base_url = *url;
  if (auto model = ollama::read_optional_preference("text_model")) client.model = *model;
  return client;
}

std::string_view activity_model_error_name(ActivityModelError error) {
  switch (error) {
    case ActivityModelError::EndpointRejected:
      return "EndpointRejected";
    case ActivityModelError::Timeout:
      return "Timeout";
    case ActivityModelError::RequestFailed:
      return "RequestFailed";
    case ActivityModelError::InvalidResponse:
      return "InvalidResponse";
  }
  return {};
}

std::string ollama_request_json(const OllamaRequest& request) {
  Json messages = Json::array();
  for (const auto& message : request.messages) messages.push_back(ollama::chat_message_json(message));
  Json body = {{"model", request.model}, {"messages", std::move(messages)}, {"stream", request.stream}};
  if (request.format) body["format"] = *request.format;
  return json::to_text(body);
}

ActivityModelReply send_activity_model_request(const ActivityModelClient& client,
                                               const OllamaRequest& request, Clock& clock) {
  if (!ollama::is_ollama_url_trusted(client.base_url) ||
      !client.base_url.starts_with(client.required_prefix)) {
    return ActivityModelError::EndpointRejected;
  }
  http::Request post;
  post.method = "POST";
  post.url = client.base_url + "/api/chat";
  post.headers = {{"Content-Type", "application/json"}};
  post.body = ollama_request_json(request);
  post.total_timeout = client.timeout;
  for (int attempt = 1;; ++attempt) {
    auto response = http::send(post);
    if (response && successful(response->status)) {
      auto reply = json::read_text<OllamaResponse>(response->body);
      if (!reply) return ActivityModelError::InvalidResponse;
      return std::move(reply).value();
    }
    if (attempt == model_attempts) {
      const bool timed_out = !response && response.error_text().find(timed_out_cause) != std::string::npos;
      return timed_out ? ActivityModelError::Timeout : ActivityModelError::RequestFailed;
    }
    clock.sleep_for(std::chrono::seconds(1 << attempt));
  }
}

}  // namespace tavrelo::activity
