// The scripting of the fake Todoist over HTTP, for tests that run it as its own program. The
// program never calls anything under /__fake/, and these calls are not recorded.
#include <httplib.h>

#include "fakes/fake_control.h"
#include "fakes/fake_todoist.h"

namespace tavrelo::fakes {

void FakeTodoist::install_control_routes() {
  using control::reply_bad_request;
  using control::reply_json;
  const auto with_json = [](auto handle) {
    return [handle](const httplib::Request& request, httplib::Response& response) {
      const FakeJson body = FakeJson::parse(request.body, nullptr, false);
      if (body.is_discarded()) return reply_bad_request(response, "the body is not JSON");
      try {
        handle(body, response);
      } catch (const FakeJson::exception& error) {
        reply_bad_request(response, error.what());
      }
    };
  };

  // {method, path (below /api/v1), status = 200, body = "", retryAfter, once = true}
  server_->Post("/__fake/reply", with_json([this](const FakeJson& body, httplib::Response& response) {
                  if (!body.is_object() || !body.contains("method") || !body.contains("path"))
                    return reply_bad_request(response, "method or path is missing");
                  TodoistReply reply{body.value("status", 200),
                                     control::body_text(body.value("body", FakeJson())), std::nullopt};
                  if (const auto wait = body.find("retryAfter"); wait != body.end())
                    reply.retry_after = control::body_text(*wait);
                  const auto method = body.at("method").get<std::string>();
                  const auto path = body.at("path").get<std::string>();
                  if (body.value("once", true))
                    queue_reply(method, path, std::move(reply));
                  else
                    set_reply(method, path, std::move(reply));
                  reply_json(response, FakeJson::object());
                }));
  // The projects GET /projects lists, as a JSON array.
  server_->Post("/__fake/projects", with_json([this](const FakeJson& body, httplib::Response& response) {
                  if (!body.is_array()) return reply_bad_request(response, "the projects must be a list");
                  set_projects(body);
                  reply_json(response, FakeJson::object());
                }));
  server_->Post("/__fake/reset", [this](const httplib::Request&, httplib::Response& response) {
    reset();
    reply_json(response, FakeJson::object());
  });
  server_->Get("/__fake/requests", [this](const httplib::Request&, httplib::Response& response) {
    FakeJson list = FakeJson::array();
    for (const auto& recorded : requests()) list.push_back(control::recorded_json(recorded));
    reply_json(response, list);
  });
}

}  // namespace tavrelo::fakes
