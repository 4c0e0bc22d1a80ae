#include "host/inspect/picker_endpoint.h"

#include <httplib.h>

#include "host/server/http_reply.h"
#include "window_model/labels.h"
#include "utils/secure_token.h"

namespace tavrelo::host {

namespace {

// A selection is a selector, an address and at most 10,000 characters of text.
constexpr std::size_t kMaxPickBodyBytes = 256 * 1024;
constexpr const char* kAllowedHeaders = "Content-Type, X-Tavrelo-Picker";

// An http(s) origin: scheme, "://", a host (with an optional port), nothing after it. "null"
// (sandboxed frames, local files) and other schemes are refused.
bool is_web_origin(std::string_view origin) {
  std::string_view rest;
  if (origin.starts_with("https://")) {
    rest = origin.substr(8);
  } else if (origin.starts_with("http://")) {
    rest = origin.substr(7);
  } else {
    return false;
  }
  if (rest.empty()) return false;
  for (unsigned char c : rest)
    if (c <= ' ' || c >= 0x7f || c == '/' || c == '?' || c == '#' || c == '\\' || c == '@') return false;
  return true;
}

// Answers the calling origin so a remote page can read the reply; false for a refused origin.
bool allow_caller(const httplib::Request& request, httplib::Response& response) {
  if (!request.has_header("Origin")) return true;
  const std::string origin = request.get_header_value("Origin");
  if (!is_web_origin(origin)) return false;
  response.set_header("Access-Control-Allow-Origin", origin);
  response.set_header("Vary", "Origin");
  return true;
}

}  // namespace

PickerEndpoint::PickerEndpoint(WindowRegistry& windows, PickerActions actions)
    : windows_(windows), actions_(std::move(actions)) {
  // A closed picker's page can no longer report.
  window_events_ = windows_.add_event_handler([this](WindowEvent& event) {
    if (event.kind() == WindowEventKind::destroyed && event.label() == kInspectPickerLabel) revoke_token();
  });
}

PickerEndpoint::~PickerEndpoint() {
  windows_.remove_event_handler(window_events_);
}

void PickerEndpoint::set_actions(PickerActions actions) {
  std::lock_guard guard(mutex_);
  actions_ = std::move(actions);
}

Result<std::string> PickerEndpoint::issue_token() {
  TAVRELO_ASSIGN_OR_RETURN(std::string token, generate_secure_token());
  std::lock_guard guard(mutex_);
  token_ = token;
  return token;
}

void PickerEndpoint::revoke_token() {
  std::lock_guard guard(mutex_);
  token_.reset();
}

bool PickerEndpoint::holds_token(std::string_view presented) const {
  std::lock_guard guard(mutex_);
  return token_ && !presented.empty() && secure_tokens_equal(presented, *token_);
}

PickerActions PickerEndpoint::actions() const {
  std::lock_guard guard(mutex_);
  return actions_;
}

void PickerEndpoint::install(httplib::Server& server, BodyLimits& bodies) {
  const std::string folder = std::string(kPickerEndpointPath).append("/");
  const std::string actions_pattern = folder + "(submit|close)";
  bodies.allow(folder, kMaxPickBodyBytes);

  server.Options(actions_pattern, [](const httplib::Request& request, httplib::Response& response) {
    if (!request.has_header("Origin") || !allow_caller(request, response))
      return http::reply_error(response, http::status::kForbidden, "Forbidden origin");
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "POST");
    response.set_header("Access-Control-Allow-Headers", kAllowedHeaders);
    response.set_header("Access-Control-Max-Age", "600");
    // A public page calling the loopback address asks this first.
    if (request.get_header_value("Access-Control-Request-Private-Network") == "true")
      response.set_header("Access-Control-Allow-Private-Network", "true");
  });

  server.Post(actions_pattern, [this](const httplib::Request& request, httplib::Response& response) {
    if (!allow_caller(request, response))
      return http::reply_error(response, http::status::kForbidden, "Forbidden origin");
    if (!holds_token(request.get_header_value(kPickerTokenHeader)))
      return http::reply_error(response, http::status::kUnauthorized, "Missing or invalid picker token");
    if (request.body.size() > kMaxPickBodyBytes)
      return http::reply_error(response, 413, "Selection too large");
    const PickerActions current = actions();

    if (request.matches[1] == "close") {
      if (current.close) current.close();
      return http::reply_json(response, http::status::kOk, nullptr);
    }
    const Json payload = Json::parse(request.body, nullptr, /*allow_exceptions=*/false);
    if (payload.is_discarded())
      return http::reply_error(response, http::status::kBadRequest, "Invalid JSON body");
    Result<inspect::PickerSelection> selection = inspect::validate_picker_selection(payload);
    if (!selection) return http::reply_error(response, http::status::kBadRequest, selection.error_text());
    if (!current.submit)
      return http::reply_error(response, http::status::kUnavailable, "The picker is not connected");
    if (Status submitted = current.submit(*selection); !submitted)
      return http::reply_error(response, http::status::kInternalError, submitted.error_text());
    http::reply_json(response, http::status::kOk, nullptr);
  });
}

}  // namespace tavrelo::host
