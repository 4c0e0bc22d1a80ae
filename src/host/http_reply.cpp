#include "host/http_reply.h"

#include "host/url_text.h"

namespace tavrelo::host::http {

std::string dump_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void reply_json(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_content(dump_json(body), "application/json");
}

void reply_error(httplib::Response& response, int status, std::string_view text) {
  reply_json(response, status, Json(std::string(text)));
}

std::optional<std::string> window_label_of(const httplib::Request& request, const WindowRegistry& windows,
                                           bool allow_query_token) {
  std::string token = request.get_header_value(kWindowTokenHeader);
  if (token.empty() && allow_query_token) {
    token = query_parameter(target_query(request.target), "wt").value_or("");
  }
  if (token.empty()) return std::nullopt;
  return windows.label_for_token(token);
}

}  // namespace tavrelo::host::http
