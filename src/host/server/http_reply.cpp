#include "host/server/http_reply.h"

#include <memory>

#include "host/server/url_text.h"

namespace tavrelo::host::http {

std::string dump_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void set_uncompressed_content(httplib::Response& response, std::string content,
                              const std::string& content_type) {
  if (content.empty()) return response.set_content(content, content_type);
  auto body = std::make_shared<const std::string>(std::move(content));
  response.set_content_provider(body->size(), content_type,
                                [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  return sink.write(body->data() + offset, length);
                                });
}

void reply_json(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  set_uncompressed_content(response, dump_json(body), "application/json");
}

void reply_bytes(httplib::Response& response, int status, std::string bytes) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  set_uncompressed_content(response, std::move(bytes), "application/octet-stream");
}

void reply_error(httplib::Response& response, int status, std::string_view text) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  // A short text as a plain body: unlike a content provider it is still written while the
  // server shuts down, when "The program is shutting down" is the answer.
  response.set_content(dump_json(Json(std::string(text))), "application/json");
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
