#include "fakes/fake_telegram_relay.h"

#include <nlohmann/json.hpp>

namespace tavrelo::fakes {

FakeTelegramRelay::FakeTelegramRelay(std::string key, std::string token,
                                     std::chrono::milliseconds empty_poll_wait)
    : key_(std::move(key)), token_(std::move(token)) {
  set_bot_reply("POST", "/sendMessage", {.body = R"({"ok":true,"result":{}})"});
  set_bot_reply("POST", "/sendPhoto", {.body = R"({"ok":true,"result":{}})"});
  auto next_updates = [script = script_, empty_poll_wait](const RecordedWebRequest&) {
    std::unique_lock lock(script->mutex);
    if (!script->queued.wait_for(lock, empty_poll_wait, [&] { return !script->updates.empty(); }))
      return script->idle;
    WebReply next = std::move(script->updates.front());
    script->updates.pop_front();
    return next;
  };
  web_.set_responder("GET", bot_path("/getUpdates"), signed_only(next_updates));
  web_.set_responder(
      "GET", bot_path("/getFile"), signed_only([script = script_](const RecordedWebRequest& request) {
        std::lock_guard lock(script->mutex);
        const auto found = script->file_paths.find(request.param("file_id").value_or(""));
        if (found == script->file_paths.end())
          return WebReply{.status = 400, .body = R"({"ok":false,"description":"wrong file_id"})"};
        return WebReply{.body =
                            nlohmann::json{{"ok", true}, {"result", {{"file_path", found->second}}}}.dump()};
      }));
}

bool carries_relay_signature(const RecordedWebRequest& request, const std::string& key) {
  const auto time = request.header("X-Tavrelo-Tele-Proxy-Time");
  const auto nonce = request.header("X-Tavrelo-Tele-Proxy-Nonce");
  const auto sign = request.header("X-Tavrelo-Tele-Proxy-Sign");
  if (!time || !nonce || !sign) return false;
  // The server library hands multipart bodies over parsed, without their bytes: their digest cannot
  // be recomputed here, so for them only the presence of the three headers is checked.
  if (request.body.empty() && !request.form_parts.empty()) return true;
  const std::string text = *time + "\n" + *nonce + "\n" + request.method + "\n" + request.target + "\n" +
                           sha256_hex(request.body);
  return *sign == hmac_hex(key, text);
}

FakeWebServices::Responder FakeTelegramRelay::signed_only(FakeWebServices::Responder responder) const {
  return [key = key_, script = script_, responder = std::move(responder)](const RecordedWebRequest& request) {
    if (!carries_relay_signature(request, key))
      return WebReply{.status = 401, .body = R"({"ok":false,"description":"bad signature"})"};
    {
      std::lock_guard lock(script->mutex);
      if (!script->nonces.insert(*request.header("X-Tavrelo-Tele-Proxy-Nonce")).second)
        return WebReply{.status = 401, .body = R"({"ok":false,"description":"repeated request"})"};
    }
    return responder(request);
  };
}

std::vector<RecordedWebRequest> FakeTelegramRelay::requests() const {
  std::vector<RecordedWebRequest> relayed;
  for (auto& request : web_.requests())
    if (!request.path.starts_with("/__fake/")) relayed.push_back(std::move(request));
  return relayed;
}

void FakeTelegramRelay::install_control_routes() {
  web_.set_responder("POST", "/__fake/updates", [this](const RecordedWebRequest& request) {
    const auto updates = nlohmann::json::parse(request.body, nullptr, false);
    if (!updates.is_array())
      return WebReply{.status = 400, .body = R"({"error":"the updates must be a list"})"};
    queue_updates_json(updates.dump());
    return WebReply{.body = "{}"};
  });
  web_.set_responder("GET", "/__fake/requests", [this](const RecordedWebRequest&) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& request : requests()) {
      nlohmann::json headers = nlohmann::json::object();
      for (const auto& [name, value] : request.headers) headers[name] = value;
      nlohmann::json parts = nlohmann::json::array();
      for (const auto& part : request.form_parts)
        parts.push_back({{"name", part.name}, {"filename", part.filename}, {"size", part.content.size()}});
      list.push_back({{"method", request.method},
                      {"path", request.path},
                      {"headers", headers},
                      {"json", nlohmann::json::parse(request.body, nullptr, false, true)},
                      {"parts", parts}});
      if (list.back()["json"].is_discarded()) list.back()["json"] = nullptr;
    }
    return WebReply{.body = list.dump()};
  });
}

void FakeTelegramRelay::queue_updates(WebReply reply) {
  {
    std::lock_guard lock(script_->mutex);
    script_->updates.push_back(std::move(reply));
  }
  script_->queued.notify_all();
}

void FakeTelegramRelay::set_file_lookup(const std::string& file_id, const std::string& path) {
  std::lock_guard lock(script_->mutex);
  script_->file_paths[file_id] = path;
}

void FakeTelegramRelay::set_idle_updates(WebReply reply) {
  std::lock_guard lock(script_->mutex);
  script_->idle = std::move(reply);
}

void FakeTelegramRelay::queue_updates_json(std::string result_json) {
  queue_updates({.body = R"({"ok":true,"result":)" + result_json + "}"});
}

void FakeTelegramRelay::set_bot_reply(const std::string& method, const std::string& tail, WebReply reply) {
  web_.set_responder(method, bot_path(tail),
                     signed_only([reply](const RecordedWebRequest&) { return reply; }));
}

void FakeTelegramRelay::set_file(const std::string& path, WebReply reply) {
  web_.set_responder("GET", file_path(path),
                     signed_only([reply](const RecordedWebRequest&) { return reply; }));
}

std::vector<RecordedWebRequest> FakeTelegramRelay::requests_to(const std::string& tail) const {
  std::vector<RecordedWebRequest> matching;
  for (auto& request : web_.requests())
    if (request.path == bot_path(tail)) matching.push_back(std::move(request));
  return matching;
}

std::string text_update(unsigned long long update_id, long long chat_id, const std::string& text) {
  return nlohmann::json{{"update_id", update_id}, {"message", {{"chat", {{"id", chat_id}}}, {"text", text}}}}
      .dump();
}

std::string photo_update(unsigned long long update_id, long long chat_id,
                         const std::vector<std::string>& file_ids, const std::string& caption) {
  nlohmann::json sizes = nlohmann::json::array();
  for (const auto& id : file_ids) sizes.push_back({{"file_id", id}, {"width", 90}, {"height", 90}});
  nlohmann::json message{{"chat", {{"id", chat_id}}}, {"photo", sizes}};
  if (!caption.empty()) message["caption"] = caption;
  return nlohmann::json{{"update_id", update_id}, {"message", message}}.dump();
}

}  // namespace tavrelo::fakes
