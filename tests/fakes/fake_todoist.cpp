#include "fakes/fake_todoist.h"

#include <httplib.h>

#include <cctype>
#include <deque>
#include <mutex>

namespace tavrelo::fakes {

namespace {

constexpr std::string_view kApiPrefix = "/api/v1";

using RouteKey = std::pair<std::string, std::string>;  // method, path below the API base

// "/tasks/{id}" followed by `suffix`, the id being one non-empty path segment.
bool is_task_route(std::string_view path, std::string_view suffix) {
  constexpr std::string_view kTasks = "/tasks/";
  if (!path.starts_with(kTasks) || !path.ends_with(suffix) || path.size() <= kTasks.size() + suffix.size())
    return false;
  const std::string_view id = path.substr(kTasks.size(), path.size() - kTasks.size() - suffix.size());
  return id.find('/') == std::string_view::npos;
}

}  // namespace

struct FakeTodoist::State {
  mutable std::mutex mutex;
  std::map<RouteKey, std::deque<TodoistReply>> queued;
  std::map<RouteKey, TodoistReply> standing;
  FakeJson projects = FakeJson::array();
  int created_tasks = 0;
  std::vector<RecordedRequest> requests;

  void clear() {
    queued.clear();
    standing.clear();
    projects = FakeJson::array();
    created_tasks = 0;
    requests.clear();
  }

  std::optional<TodoistReply> scripted(const RouteKey& route) {
    if (auto found = queued.find(route); found != queued.end() && !found->second.empty()) {
      TodoistReply reply = std::move(found->second.front());
      found->second.pop_front();
      return reply;
    }
    if (auto found = standing.find(route); found != standing.end()) return found->second;
    return std::nullopt;
  }

  // What Todoist itself would answer.
  TodoistReply natural(const std::string& method, const std::string& path, const std::string& body) {
    if (method == "POST" && path == "/sync") return {200, "{}", std::nullopt};
    if (method == "GET" && path == "/projects") return {200, projects.dump(), std::nullopt};
    if (method == "POST" && path == "/tasks") {
      FakeJson created = FakeJson::parse(body, nullptr, false);
      if (!created.is_object()) return {400, R"({"error":"the body is not a JSON object"})", std::nullopt};
      created["id"] = "t" + std::to_string(++created_tasks);
      return {200, created.dump(), std::nullopt};
    }
    if ((method == "POST" && is_task_route(path, "/close")) ||
        (method == "DELETE" && is_task_route(path, "")))
      return {204, "", std::nullopt};
    return {404, "", std::nullopt};
  }
};

FakeTodoist::FakeTodoist() : server_(std::make_unique<httplib::Server>()), state_(std::make_shared<State>()) {
  install_control_routes();
  const auto serve = [state = state_](const httplib::Request& request, httplib::Response& response) {
    const std::lock_guard lock(state->mutex);
    RecordedRequest recorded{request.method, request.path, {}, request.body};
    for (const auto& [name, value] : request.headers) {
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      recorded.headers.emplace(std::move(lower), value);
    }
    state->requests.push_back(std::move(recorded));
    if (!request.path.starts_with(kApiPrefix)) {
      response.status = 404;
      return;
    }
    const std::string path = request.path.substr(kApiPrefix.size());
    auto reply = state->scripted({request.method, path});
    if (!reply) reply = state->natural(request.method, path, request.body);
    response.status = reply->status;
    if (reply->retry_after) response.set_header("Retry-After", *reply->retry_after);
    if (!reply->body.empty()) response.set_content(reply->body, "application/json");
  };
  server_->Get("/api/.*", serve);
  server_->Post("/api/.*", serve);
  server_->Delete("/api/.*", serve);
  listener_.emplace(*server_);
}

FakeTodoist::~FakeTodoist() { listener_.reset(); }

std::string FakeTodoist::origin() const {
  return listener_->origin();
}

std::string FakeTodoist::api_base() const {
  return origin() + std::string(kApiPrefix);
}

void FakeTodoist::reply(int status, std::string body) {
  set_reply("POST", "/sync", {status, std::move(body), {}});
}

void FakeTodoist::queue_reply(const std::string& method, const std::string& path, TodoistReply reply) {
  const std::lock_guard lock(state_->mutex);
  state_->queued[{method, path}].push_back(std::move(reply));
}

void FakeTodoist::set_reply(const std::string& method, const std::string& path, TodoistReply reply) {
  const std::lock_guard lock(state_->mutex);
  state_->standing[{method, path}] = std::move(reply);
}

void FakeTodoist::set_projects(FakeJson projects) {
  const std::lock_guard lock(state_->mutex);
  state_->projects = std::move(projects);
}

void FakeTodoist::reset() {
  const std::lock_guard lock(state_->mutex);
  state_->clear();
}

std::vector<RecordedRequest> FakeTodoist::requests() const {
  const std::lock_guard lock(state_->mutex);
  return state_->requests;
}

std::vector<std::string> FakeTodoist::request_lines() const {
  std::vector<std::string> lines;
  for (const RecordedRequest& request : requests()) {
    std::string path = request.path;
    if (path.starts_with(kApiPrefix)) path.erase(0, kApiPrefix.size());
    lines.push_back(request.method + " " + path);
  }
  return lines;
}

}  // namespace tavrelo::fakes
