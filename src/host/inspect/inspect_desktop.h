#pragma once

#include <functional>
#include <string>

#include "commands/system/inspect_commands.h"
#include "host/bridge/event_hub.h"
#include "host/inspect/picker_endpoint.h"
#include "window_model/window_registry.h"

namespace tavrelo::platform {
class Platform;
}

namespace tavrelo::host {

// The inspect commands' desktop on the host: the picker window in the window registry, its
// script given the picker endpoint's address and a fresh token (never the command bridge);
// events through the hub; the browser address and the clipboard from the platform.
class HostInspectDesktop final : public commands::InspectDesktop {
 public:
  // `origin` gives the page server's origin once it runs. `platform` may be null.
  HostInspectDesktop(WindowRegistry& windows, EventHub& events, PickerEndpoint& picker,
                     std::function<std::string()> origin, platform::Platform* platform);

  Status create_picker_window(const std::string& url, std::string_view init_script) override;
  Status destroy_window(std::string_view label) override;
  Status focus_window(std::string_view label) override;
  Status emit_to_all(std::string_view event, const Json& payload) override;
  std::optional<std::string> foreground_browser_url() override;
  std::optional<std::string> clipboard_text() override;

 private:
  WindowRegistry& windows_;
  EventHub& events_;
  PickerEndpoint& picker_;
  std::function<std::string()> origin_;
  platform::Platform* platform_;
};

}  // namespace tavrelo::host
