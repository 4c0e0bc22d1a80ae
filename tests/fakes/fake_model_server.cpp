#include "fakes/fake_model_server.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "fakes/fake_model_replies.h"

namespace tavrelo::fakes {

namespace {

const std::vector<std::string> kDefaultPieces{"Hello", ", ", "world"};
const std::string kDefaultVisionReply = "Invoice 42\nTotal: 17.50";
constexpr std::size_t kDefaultDimension = 8;
constexpr std::uint64_t kDefaultPullLayerBytes = 2019393189;

}  // namespace

struct FakeModelServer::State {
  mutable std::mutex mutex;
  std::vector<RecordedRequest> requests;
  std::map<std::string, std::deque<ScriptedReply>> once;
  std::map<std::string, ScriptedReply> always;
  std::vector<FakeJson> models;
  std::map<std::string, FakeJson> shows;
  std::vector<std::string> pieces = kDefaultPieces;
  std::string vision_reply = kDefaultVisionReply;
  std::size_t chunk_bytes = 0;
  std::size_t dimension = kDefaultDimension;
  std::map<std::string, std::vector<float>> embeddings;
  std::set<std::string> missing_models;
  std::map<std::string, std::chrono::milliseconds> delays;
  std::uint64_t pull_layer_bytes = kDefaultPullLayerBytes;
  std::atomic<bool> stopping{false};

  std::chrono::milliseconds delay_for(const std::string& path) const {
    std::lock_guard lock(mutex);
    const auto found = delays.find(path);
    return found == delays.end() ? std::chrono::milliseconds{0} : found->second;
  }

  std::optional<ScriptedReply> take_script(const std::string& path) {
    std::lock_guard lock(mutex);
    if (auto queued = once.find(path); queued != once.end() && !queued->second.empty()) {
      ScriptedReply reply = std::move(queued->second.front());
      queued->second.pop_front();
      return reply;
    }
    if (auto fixed = always.find(path); fixed != always.end()) return fixed->second;
    return std::nullopt;
  }
};

namespace {

void wait_until_stopping(const std::atomic<bool>& stopping) {
  while (!stopping.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

std::optional<std::string> RecordedRequest::header(const std::string& lower_name) const {
  auto found = headers.find(lower_name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

FakeModelServer::FakeModelServer() : FakeModelServer(0) {}

FakeModelServer::FakeModelServer(int port)
    : server_(std::make_unique<httplib::Server>()), state_(std::make_shared<State>()) {
  install_routes();
  install_control_routes();
  listener_.emplace(*server_, port);
}

bool FakeModelServer::listening() const {
  return listener_->bound();
}

FakeModelServer::~FakeModelServer() {
  state_->stopping.store(true);
  listener_.reset();
}

std::string FakeModelServer::base_url() const {
  return listener_->origin();
}

void FakeModelServer::script_once(const std::string& path, ScriptedReply reply) {
  std::lock_guard lock(state_->mutex);
  state_->once[path].push_back(std::move(reply));
}

void FakeModelServer::script_always(const std::string& path, ScriptedReply reply) {
  std::lock_guard lock(state_->mutex);
  state_->always[path] = std::move(reply);
}

void FakeModelServer::set_installed_models(std::vector<FakeJson> models) {
  std::lock_guard lock(state_->mutex);
  state_->models = std::move(models);
}

void FakeModelServer::set_show_reply(const std::string& model, FakeJson reply) {
  std::lock_guard lock(state_->mutex);
  state_->shows[model] = std::move(reply);
}

void FakeModelServer::set_generated_pieces(std::vector<std::string> pieces) {
  std::lock_guard lock(state_->mutex);
  state_->pieces = std::move(pieces);
}

void FakeModelServer::set_vision_reply(std::string text) {
  std::lock_guard lock(state_->mutex);
  state_->vision_reply = std::move(text);
}

void FakeModelServer::set_stream_chunk_bytes(std::size_t bytes) {
  std::lock_guard lock(state_->mutex);
  state_->chunk_bytes = bytes;
}

void FakeModelServer::set_embedding_dimension(std::size_t dimension) {
  std::lock_guard lock(state_->mutex);
  state_->dimension = dimension;
}

void FakeModelServer::set_embedding(const std::string& text, std::vector<float> vector) {
  std::lock_guard lock(state_->mutex);
  state_->embeddings[text] = std::move(vector);
}

void FakeModelServer::set_reply_delay(const std::string& path, std::chrono::milliseconds delay) {
  std::lock_guard lock(state_->mutex);
  state_->delays[path] = delay;
}

void FakeModelServer::set_missing_model(const std::string& model) {
  std::lock_guard lock(state_->mutex);
  state_->missing_models.insert(model);
}

void FakeModelServer::reset() {
  std::lock_guard lock(state_->mutex);
  state_->requests.clear();
  state_->once.clear();
  state_->always.clear();
  state_->models.clear();
  state_->shows.clear();
  state_->pieces = kDefaultPieces;
  state_->vision_reply = kDefaultVisionReply;
  state_->chunk_bytes = 0;
  state_->dimension = kDefaultDimension;
  state_->embeddings.clear();
  state_->missing_models.clear();
  state_->delays.clear();
  state_->pull_layer_bytes = kDefaultPullLayerBytes;
}

void FakeModelServer::set_pull_layer_bytes(std::uint64_t bytes) {
  std::lock_guard lock(state_->mutex);
  state_->pull_layer_bytes = bytes;
}

std::vector<RecordedRequest> FakeModelServer::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

std::vector<RecordedRequest> FakeModelServer::requests_to(const std::string& path) const {
  std::vector<RecordedRequest> matching;
  for (auto& request : requests())
    if (request.path == path) matching.push_back(std::move(request));
  return matching;
}

std::vector<float> FakeModelServer::hashed_embedding(const std::string& text, std::size_t dimension) {
  std::uint64_t state = 1469598103934665603ull;  // FNV-1a of the text seeds the sequence
  for (unsigned char c : text) state = (state ^ c) * 1099511628211ull;
  std::vector<float> vector(dimension);
  double norm = 0.0;
  for (auto& value : vector) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    value =
        static_cast<float>(static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0);
    norm += static_cast<double>(value) * value;
  }
  if (norm > 0.0)
    for (auto& value : vector) value = static_cast<float>(value / std::sqrt(norm));
  return vector;
}

namespace {

// Sends `reply`: its chunks one by one (then hanging or dropping as scripted), else its body.
void send_scripted(httplib::Response& response, const ScriptedReply& reply, const std::atomic<bool>& stopping,
                   const char* content_type) {
  response.status = reply.status;
  if (reply.chunks.empty() && !reply.hang && !reply.drop_after_chunks) {
    response.set_content(reply.body, content_type);
    return;
  }
  auto chunks = std::make_shared<std::vector<std::string>>(reply.chunks);
  const bool hang = reply.hang;
  const bool drop = reply.drop_after_chunks;
  response.set_chunked_content_provider(
      content_type, [chunks, hang, drop, &stopping](std::size_t, httplib::DataSink& sink) {
        for (const auto& chunk : *chunks) {
          if (!sink.write(chunk.data(), chunk.size())) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (hang) wait_until_stopping(stopping);
        if (drop || hang) return false;
        sink.done();
        return true;
      });
}

}  // namespace

void FakeModelServer::install_routes() {
  auto state = state_;
  auto record = [state](const httplib::Request& request) {
    RecordedRequest recorded{request.method, request.path, {}, request.body};
    for (const auto& [name, value] : request.headers) {
      std::string lower = name;
      for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      recorded.headers[lower] = value;
    }
    std::lock_guard lock(state->mutex);
    state->requests.push_back(std::move(recorded));
  };
  // Records the request and answers it from a script when one is queued; true when answered.
  auto scripted = [state, record](const httplib::Request& request, httplib::Response& response,
                                  const char* content_type) {
    record(request);
    const auto until = std::chrono::steady_clock::now() + state->delay_for(request.path);
    while (std::chrono::steady_clock::now() < until && !state->stopping.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto reply = state->take_script(request.path);
    if (!reply) return false;
    send_scripted(response, *reply, state->stopping, content_type);
    return true;
  };
  auto missing = [state](const std::string& model, httplib::Response& response) {
    std::lock_guard lock(state->mutex);
    if (!state->missing_models.contains(model)) return false;
    response.status = 404;
    response.set_content(replies::missing_model(model), "application/json");
    return true;
  };
  auto stream_or_reply = [state](httplib::Response& response, bool stream, const std::string& streamed,
                                 const std::string& single) {
    if (!stream) {
      response.set_content(single, "application/json");
      return;
    }
    std::size_t bytes = 0;
    {
      std::lock_guard lock(state->mutex);
      bytes = state->chunk_bytes;
    }
    send_scripted(response, ScriptedReply{200, "", replies::split_bytes(streamed, bytes)}, state->stopping,
                  "application/x-ndjson");
  };

  server_->Post("/api/generate", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(request, response, "application/x-ndjson")) return;
    const auto body = FakeJson::parse(request.body, nullptr, false);
    const std::string model = body.value("model", "");
    if (missing(model, response)) return;
    std::vector<std::string> pieces;
    {
      std::lock_guard lock(state->mutex);
      const bool with_images = body.contains("images") && !body.at("images").empty();
      pieces = with_images ? std::vector<std::string>{state->vision_reply} : state->pieces;
    }
    stream_or_reply(response, body.value("stream", true), replies::generate_stream(model, pieces),
                    replies::generate_reply(model, replies::join_pieces(pieces)));
  });
  server_->Post("/api/chat", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(request, response, "application/x-ndjson")) return;
    const auto body = FakeJson::parse(request.body, nullptr, false);
    const std::string model = body.value("model", "");
    if (missing(model, response)) return;
    std::vector<std::string> pieces;
    {
      std::lock_guard lock(state->mutex);
      pieces = state->pieces;
    }
    stream_or_reply(response, body.value("stream", true), replies::chat_stream(model, pieces),
                    replies::chat_reply(model, replies::join_pieces(pieces)));
  });
  server_->Post("/api/embed", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(request, response, "application/json")) return;
    const auto body = FakeJson::parse(request.body, nullptr, false);
    if (missing(body.value("model", ""), response)) return;
    FakeJson vectors = FakeJson::array();
    std::lock_guard lock(state->mutex);
    for (const auto& input : body.value("input", FakeJson::array())) {
      const std::string text = input.is_string() ? input.get<std::string>() : input.dump();
      auto known = state->embeddings.find(text);
      vectors.push_back(known != state->embeddings.end() ? known->second
                                                         : hashed_embedding(text, state->dimension));
    }
    response.set_content(FakeJson{{"model", body.value("model", "")}, {"embeddings", vectors}}.dump(),
                         "application/json");
  });
  server_->Get("/api/tags", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(request, response, "application/json")) return;
    std::lock_guard lock(state->mutex);
    response.set_content(FakeJson{{"models", state->models}}.dump(), "application/json");
  });
  server_->Post("/api/show", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(request, response, "application/json")) return;
    const auto body = FakeJson::parse(request.body, nullptr, false);
    const std::string model = body.value("name", body.value("model", ""));
    std::lock_guard lock(state->mutex);
    auto found = state->shows.find(model);
    if (found == state->shows.end()) {
      response.status = 404;
      response.set_content(replies::missing_model(model), "application/json");
      return;
    }
    response.set_content(found->second.dump(), "application/json");
  });
  server_->Post("/api/pull", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(request, response, "application/x-ndjson")) return;
    const auto body = FakeJson::parse(request.body, nullptr, false);
    const std::string model = body.value("name", body.value("model", ""));
    std::uint64_t layer_bytes = 0;
    {
      std::lock_guard lock(state->mutex);
      layer_bytes = state->pull_layer_bytes;
      state->missing_models.erase(model);
      std::erase_if(state->models, [&](const FakeJson& entry) { return entry.value("name", "") == model; });
      state->models.push_back(FakeJson{{"name", model}, {"size", layer_bytes}});
    }
    stream_or_reply(response, body.value("stream", true), replies::pull_progress(layer_bytes),
                    FakeJson{{"status", "success"}}.dump());
  });
  server_->Delete("/api/delete", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(request, response, "application/json")) return;
    const auto body = FakeJson::parse(request.body, nullptr, false);
    const std::string model = body.value("name", body.value("model", ""));
    std::lock_guard lock(state->mutex);
    if (std::erase_if(state->models,
                      [&](const FakeJson& entry) { return entry.value("name", "") == model; }) == 0) {
      response.status = 404;
      response.set_content(FakeJson{{"error", "model '" + model + "' not found"}}.dump(), "application/json");
    }
  });
  server_->Get("/api/version", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(request, response, "application/json")) return;
    response.set_content(R"({"version":"0.0.0-fake"})", "application/json");
  });
  server_->Get("/", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(request, response, "text/plain")) return;
    response.set_content("model server is running", "text/plain");
  });
}

}  // namespace tavrelo::fakes
