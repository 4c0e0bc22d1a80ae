// The scripting of the fake over HTTP, for tests that run it as its own program. The model
// client never calls anything under /__fake/, and these calls are not recorded.
#include <httplib.h>

#include "fakes/fake_control.h"
#include "fakes/fake_model_server.h"

namespace tavrelo::fakes {

namespace {

using control::body_text;
using control::recorded_json;
using control::reply_bad_request;
using control::reply_json;

std::optional<ScriptedReply> scripted_reply_of(const FakeJson& request) {
  ScriptedReply reply;
  reply.status = request.value("status", 200);
  reply.body = body_text(request.value("body", FakeJson()));
  for (const auto& chunk : request.value("chunks", FakeJson::array())) {
    if (!chunk.is_string()) return std::nullopt;
    reply.chunks.push_back(chunk.get<std::string>());
  }
  reply.drop_after_chunks = request.value("drop_after_chunks", false);
  return reply;
}

// A listed model: an object as /api/tags lists it, or just its name.
FakeJson model_entry(const FakeJson& value) {
  return value.is_string() ? FakeJson{{"name", value}} : value;
}

}  // namespace

void FakeModelServer::install_control_routes() {
  // Each handler parses its body and answers 400 with the reason when it does not fit.
  auto with_json = [](auto handle) {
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

  // {path, status = 200, body = "", chunks = [], drop_after_chunks = false, once = true}
  server_->Post("/__fake/script", with_json([this](const FakeJson& body, httplib::Response& response) {
                  if (!body.is_object() || !body.contains("path"))
                    return reply_bad_request(response, "path is missing");
                  auto reply = scripted_reply_of(body);
                  if (!reply) return reply_bad_request(response, "chunks must be texts");
                  const std::string path = body.at("path").get<std::string>();
                  if (body.value("once", true))
                    script_once(path, std::move(*reply));
                  else
                    script_always(path, std::move(*reply));
                  reply_json(response, FakeJson::object());
                }));
  server_->Post("/__fake/models", with_json([this](const FakeJson& body, httplib::Response& response) {
                  if (!body.is_array()) return reply_bad_request(response, "the models must be a list");
                  std::vector<FakeJson> models;
                  for (const auto& entry : body) models.push_back(model_entry(entry));
                  set_installed_models(std::move(models));
                  reply_json(response, FakeJson::object());
                }));
  server_->Post("/__fake/generated", with_json([this](const FakeJson& body, httplib::Response& response) {
                  if (!body.is_array()) return reply_bad_request(response, "the pieces must be a list");
                  set_generated_pieces(body.get<std::vector<std::string>>());
                  reply_json(response, FakeJson::object());
                }));
  server_->Post("/__fake/vision", with_json([this](const FakeJson& body, httplib::Response& response) {
                  set_vision_reply(body.at("text").get<std::string>());
                  reply_json(response, FakeJson::object());
                }));
  server_->Post("/__fake/missing", with_json([this](const FakeJson& body, httplib::Response& response) {
                  set_missing_model(body.at("model").get<std::string>());
                  reply_json(response, FakeJson::object());
                }));
  // {path, ms}
  server_->Post("/__fake/delay", with_json([this](const FakeJson& body, httplib::Response& response) {
                  set_reply_delay(body.at("path").get<std::string>(),
                                  std::chrono::milliseconds(body.at("ms").get<std::int64_t>()));
                  reply_json(response, FakeJson::object());
                }));
  // {layer_bytes}: the size a pull reports and lists
  server_->Post("/__fake/pull", with_json([this](const FakeJson& body, httplib::Response& response) {
                  set_pull_layer_bytes(body.at("layer_bytes").get<std::uint64_t>());
                  reply_json(response, FakeJson::object());
                }));
  server_->Post("/__fake/reset", [this](const httplib::Request&, httplib::Response& response) {
    reset();
    reply_json(response, FakeJson::object());
  });
  server_->Get("/__fake/requests", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string path = request.get_param_value("path");
    FakeJson list = FakeJson::array();
    for (const auto& recorded : requests())
      if (path.empty() || recorded.path == path) list.push_back(recorded_json(recorded));
    reply_json(response, list);
  });
}

}  // namespace tavrelo::fakes
