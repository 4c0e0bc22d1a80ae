#include "fakes/fake_control.h"

#include <httplib.h>

namespace tavrelo::fakes::control {

void reply_json(httplib::Response& response, const FakeJson& body) {
  response.set_content(body.dump(), "application/json");
}

void reply_bad_request(httplib::Response& response, const std::string& message) {
  response.status = 400;
  reply_json(response, FakeJson{{"error", message}});
}

std::string body_text(const FakeJson& value) {
  if (value.is_null()) return "";
  return value.is_string() ? value.get<std::string>() : value.dump();
}

FakeJson recorded_json(const RecordedRequest& request) {
  const FakeJson parsed = FakeJson::parse(request.body, nullptr, false);
  return FakeJson{{"method", request.method},
                  {"path", request.path},
                  {"headers", request.headers},
                  {"body", request.body},
                  {"json", parsed.is_discarded() ? FakeJson() : parsed}};
}

}  // namespace tavrelo::fakes::control
