#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "host/server/body_limits.h"
#include "snippet_engine/inspect/picker/picker_selection.h"
#include "utils/result.h"
#include "window_model/window_registry.h"

namespace httplib {
class Server;
}

namespace tavrelo::host {

inline constexpr const char* kPickerTokenHeader = "X-Tavrelo-Picker";
// The endpoint's address below the page server's origin; the picker posts to "{path}/submit"
// and "{path}/close".
inline constexpr std::string_view kPickerEndpointPath = "/__picker";

// What the endpoint does for a request that passed its checks.
struct PickerActions {
  // Hands a validated selection on (emit it, close the picker); an error goes back to the page.
  std::function<Status(const inspect::PickerSelection&)> submit;
  // Closes the picker window.
  std::function<void()> close;
};

// The one way back from the element picker. The picker window shows a remote page, which never
// gets the command bridge; its script reports here instead, carrying a token of its own in
// X-Tavrelo-Picker. Only two actions exist: submit a selection (validated before it is handed
// on) and close the picker. The token lives as long as one picker window: a new picker gets a
// new one, and a closed picker's token is refused.
//
// Remote pages call across origins, so the endpoint answers CORS preflights for http(s)
// origins itself; the page server lets its paths through its own-origin check.
class PickerEndpoint {
 public:
  // Watches `windows`: destroying the picker window revokes its token.
  explicit PickerEndpoint(WindowRegistry& windows, PickerActions actions = {});
  ~PickerEndpoint();
  PickerEndpoint(const PickerEndpoint&) = delete;
  PickerEndpoint& operator=(const PickerEndpoint&) = delete;

  void set_actions(PickerActions actions);
  // A fresh token for a new picker window; the previous one stops working.
  Result<std::string> issue_token();
  void revoke_token();

  // The selection and close routes, whose bodies (a selection) take up to 256 KiB.
  void install(httplib::Server& server, BodyLimits& bodies);

 private:
  bool holds_token(std::string_view presented) const;
  PickerActions actions() const;

  WindowRegistry& windows_;
  ListenerId window_events_ = 0;
  mutable std::mutex mutex_;
  std::optional<std::string> token_;
  PickerActions actions_;
};

}  // namespace tavrelo::host
