#include "host/inspect/inspect_desktop.h"

#include "platform/clipboard_access.h"
#include "platform/platform.h"
#include "platform/text_automation.h"
#include "window_model/labels.h"

namespace tavrelo::host {

namespace {

constexpr const char* kPickerTitle = "Tavrelo \u2014 Visual Element Picker";

// Runs before the picker script, which takes the endpoint and removes the global before any
// page script runs.
std::string endpoint_prelude(const std::string& endpoint_url, const std::string& token) {
  const Json endpoint = {{"url", endpoint_url}, {"token", token}};
  return "window.__TAVRELO_PICKER_ENDPOINT__ = " + endpoint.dump() + ";\n";
}

}  // namespace

HostInspectDesktop::HostInspectDesktop(WindowRegistry& windows, EventHub& events, PickerEndpoint& picker,
                                       std::function<std::string()> origin, platform::Platform* platform)
    : windows_(windows), events_(events), picker_(picker), origin_(std::move(origin)), platform_(platform) {}

Status HostInspectDesktop::create_picker_window(const std::string& url, std::string_view init_script) {
  TAVRELO_ASSIGN_OR_RETURN(std::string token, picker_.issue_token());
  WindowOptions options;
  options.label = std::string(kInspectPickerLabel);
  options.url = url;
  options.title = kPickerTitle;
  options.inner_size = {1100, 750};
  options.min_inner_size = LogicalSize{800, 500};
  options.center = true;
  options.initialization_script =
      endpoint_prelude(origin_() + std::string(kPickerEndpointPath), token) + std::string(init_script);
  Status created = windows_.create(options);
  if (!created) picker_.revoke_token();
  return created;
}

Status HostInspectDesktop::destroy_window(std::string_view label) {
  if (!windows_.exists(label)) return {};
  return windows_.destroy(label);
}

Status HostInspectDesktop::focus_window(std::string_view label) {
  if (!windows_.exists(label)) return {};
  return windows_.set_focus(label);
}

Status HostInspectDesktop::emit_to_all(std::string_view event, const Json& payload) {
  events_.emit_all(event, payload);
  return {};
}

std::optional<std::string> HostInspectDesktop::foreground_browser_url() {
  if (platform_ == nullptr) return std::nullopt;
  return platform_->automation().browser_address(platform_->windows().foreground_window()).address_bar;
}

std::optional<std::string> HostInspectDesktop::clipboard_text() {
  if (platform_ == nullptr) return std::nullopt;
  auto text = platform::read_clipboard_text(platform_->clipboard());
  if (!text) return std::nullopt;
  return std::move(text).value();
}

}  // namespace tavrelo::host
