#pragma once

#include <httplib.h>

#include <memory>
#include <mutex>
#include <set>

#include "commands/router/router.h"
#include "host/bridge/command_acl.h"
#include "host/framework/framework_commands.h"
#include "host/server/body_limits.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

// `POST /ipc/{command}`: a page's command call, checked and handed to the router.
//
// In order: the window token must name a live window (401), a name outside the command table
// and the framework's commands is not found (404), the window's label must be granted the
// command (403); then the body (a JSON argument object, or raw bytes when sent as
// application/octet-stream) goes to the host's own handler of a framework command (one the
// host does not serve yet is "not available in this build"), or else to the router, with the
// label taken from the token. The answer is 200 with the JSON result (or, for a framework
// command that answers bytes, the bytes as application/octet-stream), or 400 with the error text
// as a JSON string.
//
// Bodies: a command's arguments take up to 8 MiB; the commands that carry a file's contents
// (attachments, library imports, images) up to 128 MiB. The server refuses a larger body from its
// head.
inline constexpr std::uint64_t kMaxCommandBodyBytes = std::uint64_t{8} << 20;
inline constexpr std::uint64_t kMaxFileCommandBodyBytes = std::uint64_t{128} << 20;

class CommandBridge {
 public:
  CommandBridge(WindowRegistry& windows, commands::Router& router, CommandAcl acl,
                FrameworkCommands framework = {});
  ~CommandBridge();
  CommandBridge(const CommandBridge&) = delete;
  CommandBridge& operator=(const CommandBridge&) = delete;

  // Adds the route, and the sizes of the bodies it takes to `bodies`.
  void install(httplib::Server& server, BodyLimits& bodies);
  // Calls still waiting for their command are answered 503; later calls too.
  void stop();

 private:
  struct PendingCall;

  void handle(const httplib::Request& request, httplib::Response& response);
  void call_framework(const std::string& label, const std::string& command, const commands::Payload& payload,
                      httplib::Response& response);
  void call_router(const std::string& label, const std::string& command, commands::Payload payload,
                   httplib::Response& response);
  std::shared_ptr<PendingCall> track();
  void untrack(const std::shared_ptr<PendingCall>& call);

  WindowRegistry& windows_;
  commands::Router& router_;
  const CommandAcl acl_;
  const FrameworkCommands framework_;
  std::mutex mutex_;
  std::set<std::shared_ptr<PendingCall>> pending_;
  bool stopping_ = false;
};

}  // namespace tavrelo::host
