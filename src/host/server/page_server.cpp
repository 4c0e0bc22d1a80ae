#include "host/server/page_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <optional>

#include "host/bridge/command_bridge.h"
#include "host/bridge/event_streams.h"
#include "host/bridge/path_grants.h"
#include "host/server/gated_server.h"
#include "host/server/http_reply.h"
#include "host/server/origin_check.h"
#include "host/server/page_routes.h"
#include "host/server/port_file.h"
#include "utils/log.h"

namespace tavrelo::host {

namespace {

constexpr std::string_view kPageServerLogTarget = "tavrelo::host::page_server";
constexpr const char* kLoopback = "127.0.0.1";
constexpr int kLengthRequired = 411;
constexpr int kPayloadTooLarge = 413;
// A page makes many small calls; reconnecting every few requests would double their cost.
constexpr std::size_t kKeepAliveRequests = 1000;

FrameworkCommands framework_commands(WindowRegistry& windows, EventHub& events,
                                     const PageServerOptions& options) {
  FrameworkCommands commands;
  add_event_commands(commands, events);
  add_window_commands(commands, windows);
  add_webview_commands(commands, windows);
  add_app_commands(commands);
  add_speech_recognition_commands(commands, events);
  add_speech_synthesis_commands(commands);
  auto save_targets = std::make_shared<PathGrants>();
  auto saved_files = std::make_shared<PathGrants>();
  if (options.dialogs != nullptr) add_dialog_commands(commands, *options.dialogs, windows, save_targets);
  add_file_commands(commands, windows, WritableFiles{options.data_folder, save_targets, saved_files});
  if (options.opener != nullptr) add_opener_commands(commands, *options.opener, saved_files);
  return commands;
}

struct BodyRefusal {
  int status;
  std::string text;
};

// Whether the request's body may be read: only with one Content-Length, within what its address
// takes. The library reads a body before the route sees the request, so this is decided here.
std::optional<BodyRefusal> refuse_body(const httplib::Request& request, const BodyLimits& limits) {
  if (request.has_header("Transfer-Encoding"))
    return BodyRefusal{kLengthRequired, "A request body needs a Content-Length"};
  const std::size_t lengths = request.get_header_value_count("Content-Length");
  if (lengths == 0) return std::nullopt;
  if (lengths > 1) return BodyRefusal{http::status::kBadRequest, "More than one Content-Length header"};
  const std::string declared = request.get_header_value("Content-Length");
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(declared.data(), declared.data() + declared.size(), length);
  if (error != std::errc() || end != declared.data() + declared.size())
    return BodyRefusal{http::status::kBadRequest, "Malformed Content-Length"};
  if (length == 0) return std::nullopt;
  const std::uint64_t limit = limits.limit_for(request.method, request.path);
  if (limit == 0) return BodyRefusal{kPayloadTooLarge, "This address takes no request body"};
  if (length > limit)
    return BodyRefusal{kPayloadTooLarge,
                       "Request body too large (at most " + std::to_string(limit) + " bytes)"};
  return std::nullopt;
}

}  // namespace

PageServer::PageServer(WindowRegistry& windows, EventHub& events, commands::Router& router,
                       PageServerOptions options)
    : windows_(windows),
      options_(std::move(options)),
      bridge_(std::make_unique<CommandBridge>(windows, router, options_.acl,
                                              framework_commands(windows, events, options_))),
      streams_(std::make_unique<EventStreams>(windows, events, options_.heartbeat)) {}

PageServer::~PageServer() {
  stop();
}

void PageServer::add_routes(RouteInstaller installer) {
  extra_routes_.push_back(std::move(installer));
}

void PageServer::allow_foreign_origins(std::string path_prefix) {
  foreign_origin_prefixes_.push_back(std::move(path_prefix));
}

std::string PageServer::origin() const {
  return "http://" + std::string(kLoopback) + ":" + std::to_string(port_);
}

Status PageServer::start() {
  if (started_) return Error("The page server was started already");
  started_ = true;
  TAVRELO_ASSIGN_OR_RETURN(server_, GatedServer::create(options_.connections, options_.worker_threads));
  server_->set_keep_alive_max_count(kKeepAliveRequests);
  server_->set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, which would let a second listener share our
  // port (and take our connections); a port in use must stay taken.
  server_->set_socket_options([](socket_t socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  server_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        http::reply_error(response, http::status::kInternalError, "Internal error");
      });
  install_guard();
  streams_->install(*server_);
  bridge_->install(*server_, body_limits_);
  for (const RouteInstaller& installer : extra_routes_) installer(*server_, body_limits_);
  server_->set_payload_max_length(body_limits_.largest());
  install_page_routes(*server_, options_.pages, windows_);

  TAVRELO_ASSIGN_OR_RETURN(port_, bind());
  server_->deepen_accept_queue();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  serving_ = std::thread([this, finished] {
    server_->listen_after_bind();
    *finished = true;
  });
  // A stop before the server counts itself running would be lost, so wait for that moment.
  while (!server_->is_running() && !*finished) std::this_thread::yield();
  log::info(kPageServerLogTarget, "[PAGE-SERVER] Serving on port " + std::to_string(port_));
  return {};
}

void PageServer::stop() {
  streams_->stop();
  bridge_->stop();
  if (serving_.joinable()) {
    server_->stop();
    serving_.join();
  }
  if (server_) server_->close_connections();
}

Result<std::uint16_t> PageServer::bind() {
  if (options_.port && *options_.port != 0) {
    if (!server_->bind_to_port(kLoopback, *options_.port)) {
      return Error("Cannot listen on port " + std::to_string(*options_.port));
    }
    return *options_.port;
  }
  // An explicit port 0 asks for any free port, used once and kept nowhere.
  const bool keep_port = !options_.port && !options_.data_dir.empty();
  if (keep_port) {
    if (std::optional<std::uint16_t> kept = read_saved_port(options_.data_dir)) {
      if (server_->bind_to_port(kLoopback, *kept)) return *kept;
      log::warn(kPageServerLogTarget, "[PAGE-SERVER] The kept port is taken; choosing another");
    }
  }
  int chosen = server_->bind_to_any_port(kLoopback);
  if (chosen <= 0) return Error("Cannot listen on the loopback address");
  auto port = static_cast<std::uint16_t>(chosen);
  if (keep_port) {
    if (Status saved = save_port(options_.data_dir, port); !saved) {
      log::warn(kPageServerLogTarget, "[PAGE-SERVER] Could not keep the port: " + saved.error_text());
    }
  }
  return port;
}

void PageServer::install_guard() {
  server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    using Handled = httplib::Server::HandlerResponse;
    // With two, a proxy and this server could each read a different one.
    if (request.get_header_value_count("Host") > 1) {
      http::reply_error(response, http::status::kBadRequest, "More than one Host header");
      return Handled::Handled;
    }
    if (!is_own_host(request.get_header_value("Host"), port_)) {
      http::reply_error(response, http::status::kForbidden, "Forbidden host");
      return Handled::Handled;
    }
    const auto foreign_allowed = [&] {
      return std::any_of(foreign_origin_prefixes_.begin(), foreign_origin_prefixes_.end(),
                         [&](const std::string& prefix) { return request.path.starts_with(prefix); });
    };
    if (request.has_header("Origin") && !is_own_origin(request.get_header_value("Origin"), port_) &&
        !foreign_allowed()) {
      http::reply_error(response, http::status::kForbidden, "Forbidden origin");
      return Handled::Handled;
    }
    // A command call without a live window token is turned away before its body is read.
    if (request.method == "POST" && request.path.starts_with("/ipc/") &&
        !http::window_label_of(request, windows_, false)) {
      http::reply_error(response, http::status::kUnauthorized, http::kNoWindowToken);
      return Handled::Handled;
    }
    if (std::optional<BodyRefusal> refused = refuse_body(request, body_limits_)) {
      http::reply_error(response, refused->status, refused->text);
      return Handled::Handled;
    }
    return Handled::Unhandled;
  });
}

}  // namespace tavrelo::host
