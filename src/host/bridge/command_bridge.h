#pragma once

#include <httplib.h>

#include <memory>
#include <mutex>
#include <set>

#include "commands/router/router.h"
#include "host/bridge/command_acl.h"
#include "host/framework/framework_commands.h"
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
class CommandBridge {
 public:
  CommandBridge(WindowRegistry& windows, commands::Router& router, CommandAcl acl,
                FrameworkCommands framework = {});
  ~CommandBridge();
  CommandBridge(const CommandBridge&) = delete;
  CommandBridge& operator=(const CommandBridge&) = delete;

  void install(httplib::Server& server);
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
