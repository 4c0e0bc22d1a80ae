#include "host/bridge/command_bridge.h"

#include <algorithm>
#include <condition_variable>
#include <optional>
#include <unordered_set>

#include "commands/router/command_table.h"
#include "host/server/http_reply.h"
#include "host/server/url_text.h"
#include "utils/json_reader.h"
#include "utils/log.h"

namespace tavrelo::host {

namespace {

constexpr std::string_view kCommandBridgeLogTarget = "tavrelo::host::bridge";
constexpr std::string_view kCommandPrefix = "/ipc/";
constexpr std::string_view kFrameworkPrefix = "plugin:";
constexpr std::string_view kShuttingDown = "The program is shutting down";

// The commands whose arguments carry a file's contents: a picture or attachment (as JSON numbers,
// base64 or a data address) or a whole library to import. Raw-body commands count among them.
constexpr std::string_view kFileCommands[] = {
    "add_snippet",  "update_snippet_cmd",  "save_attachment_file_cmd", "copy_attachment_to_storage",
    "import_json",  "import_csv",          "import_legacy_beeftext",   "telegram_send_image",
    "chat_with_ai", "chat_with_companion",
};

// "plugin:{plugin}|{command}" in lower-case letters, digits, '-' and '_': nothing else can be a
// framework command, and such a name is safe to echo and log.
bool is_framework_command_name(std::string_view name) {
  if (!name.starts_with(kFrameworkPrefix)) return false;
  std::string_view rest = name.substr(kFrameworkPrefix.size());
  std::size_t bar = rest.find('|');
  if (bar == 0 || bar == std::string_view::npos || bar + 1 == rest.size()) return false;
  return std::all_of(rest.begin(), rest.end(),
                     [](char c) {
                       return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                              c == '|';
                     }) &&
         std::count(rest.begin(), rest.end(), '|') == 1;
}

bool is_known_command(std::string_view name) {
  static const std::unordered_set<std::string_view> kNames = [] {
    std::unordered_set<std::string_view> names;
    for (const commands::CommandSpec& spec : commands::command_table()) names.insert(spec.name);
    return names;
  }();
  return kNames.contains(name) || is_framework_command_name(name);
}

bool is_raw_body(const httplib::Request& request) {
  std::string type = request.get_header_value("Content-Type");
  return type.starts_with("application/octet-stream");
}

std::optional<commands::Payload> payload_of(const httplib::Request& request) {
  if (is_raw_body(request))
    return commands::Payload(commands::Bytes(request.body.begin(), request.body.end()));
  if (request.body.empty()) return commands::Payload(Json::object());
  // A key given twice stays twice, so that the record it belongs to refuses it.
  auto arguments = json::parse_keeping_repeated_keys(request.body);
  if (!arguments) return std::nullopt;
  return commands::Payload(std::move(arguments).value());
}

}  // namespace

// One call waiting for its answer. The responder may outlive the bridge (a spawned command
// finishing during shut-down), so it holds this state, never the bridge.
struct CommandBridge::PendingCall {
  std::mutex mutex;
  std::condition_variable done;
  std::optional<Result<Json>> answer;
  bool abandoned = false;
};

CommandBridge::CommandBridge(WindowRegistry& windows, commands::Router& router, CommandAcl acl,
                             FrameworkCommands framework)
    : windows_(windows), router_(router), acl_(std::move(acl)), framework_(std::move(framework)) {}

CommandBridge::~CommandBridge() {
  stop();
}

void CommandBridge::install(httplib::Server& server, BodyLimits& bodies) {
  const std::string prefix(kCommandPrefix);
  bodies.allow(prefix, kMaxCommandBodyBytes);
  for (std::string_view command : kFileCommands)
    bodies.allow(prefix + std::string(command), kMaxFileCommandBodyBytes);
  for (const commands::CommandSpec& spec : commands::command_table())
    if (spec.body == commands::BodyKind::raw_bytes)
      bodies.allow(prefix + std::string(spec.name), kMaxFileCommandBodyBytes);
  server.Post(R"(/ipc/.+)", [this](const httplib::Request& request, httplib::Response& response) {
    handle(request, response);
  });
}

void CommandBridge::stop() {
  std::lock_guard guard(mutex_);
  stopping_ = true;
  for (const auto& call : pending_) {
    std::lock_guard call_guard(call->mutex);
    call->abandoned = true;
    call->done.notify_all();
  }
}

void CommandBridge::handle(const httplib::Request& request, httplib::Response& response) {
  std::optional<std::string> label = http::window_label_of(request, windows_, false);
  if (!label) {
    log::warn(kCommandBridgeLogTarget, "[BRIDGE] Refused a command call without a valid window token");
    return http::reply_error(response, http::status::kUnauthorized, http::kNoWindowToken);
  }
  std::string command = decoded_target_path(request.target).substr(kCommandPrefix.size());
  if (!is_known_command(command)) {
    return http::reply_error(response, http::status::kNotFound, commands::command_not_found_text(command));
  }
  if (!acl_.allows(*label, command)) {
    log::warn(kCommandBridgeLogTarget, "[BRIDGE] Refused " + command + " for window " + *label);
    return http::reply_error(response, http::status::kForbidden, acl_refusal_text(command));
  }
  std::optional<commands::Payload> payload = payload_of(request);
  if (!payload) return http::reply_error(response, http::status::kBadRequest, "Invalid JSON body");
  // Raw bytes never satisfy a limited argument.
  const Json* arguments = std::get_if<Json>(&*payload);
  if (Status within = acl_.check_arguments(*label, command, arguments ? *arguments : Json()); !within) {
    log::warn(kCommandBridgeLogTarget,
              "[BRIDGE] Refused the arguments of " + command + " for window " + *label);
    return http::reply_error(response, http::status::kForbidden, within.error_text());
  }
  if (framework_.handles(command)) return call_framework(*label, command, *payload, response);
  call_router(*label, command, std::move(*payload), response);
}

void CommandBridge::call_framework(const std::string& label, const std::string& command,
                                   const commands::Payload& payload, httplib::Response& response) {
  const Json* arguments = std::get_if<Json>(&payload);
  if (!arguments) {
    return http::reply_error(response, http::status::kBadRequest,
                             "The arguments of " + command + " must be an object");
  }
  if (framework_.answers_bytes(command)) {
    Result<std::string> bytes = framework_.call_bytes(label, command, *arguments);
    if (!bytes) return http::reply_error(response, http::status::kBadRequest, bytes.error_text());
    return http::reply_bytes(response, http::status::kOk, std::move(bytes).value());
  }
  Result<Json> answer = framework_.call(label, command, *arguments);
  if (!answer) return http::reply_error(response, http::status::kBadRequest, answer.error_text());
  http::reply_json(response, http::status::kOk, *answer);
}

void CommandBridge::call_router(const std::string& label, const std::string& command,
                                commands::Payload payload, httplib::Response& response) {
  std::shared_ptr<PendingCall> call = track();
  if (!call) return http::reply_error(response, http::status::kUnavailable, kShuttingDown);
  bool found =
      router_.invoke(commands::Invocation{label, command, std::move(payload)}, [call](Result<Json> answer) {
        std::lock_guard guard(call->mutex);
        call->answer = std::move(answer);
        call->done.notify_all();
      });
  std::optional<Result<Json>> answer;
  if (found) {
    std::unique_lock lock(call->mutex);
    call->done.wait(lock, [&] { return call->answer.has_value() || call->abandoned; });
    answer = std::move(call->answer);
  }
  untrack(call);

  // A framework command neither the host nor the command table serves is granted but not built.
  if (!found && is_framework_command_name(command))
    return http::reply_error(response, http::status::kBadRequest,
                             commands::command_not_available_text(command));
  if (!found)
    return http::reply_error(response, http::status::kNotFound, commands::command_not_found_text(command));
  if (!answer) return http::reply_error(response, http::status::kUnavailable, kShuttingDown);
  if (!answer->ok()) return http::reply_error(response, http::status::kBadRequest, answer->error_text());
  http::reply_json(response, http::status::kOk, answer->value());
}

std::shared_ptr<CommandBridge::PendingCall> CommandBridge::track() {
  std::lock_guard guard(mutex_);
  if (stopping_) return nullptr;
  auto call = std::make_shared<PendingCall>();
  pending_.insert(call);
  return call;
}

void CommandBridge::untrack(const std::shared_ptr<PendingCall>& call) {
  std::lock_guard guard(mutex_);
  pending_.erase(call);
}

}  // namespace tavrelo::host
