#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/system/inspect_test_hosts.h"
#include "commands/router/registry.h"
#include "snippet_engine/inspect/fetch/page_fetcher.h"
#include "snippet_engine/inspect/picker/picker_selection.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::commands {

// What the inspect commands need from the desktop: the picker window, events, focus, and the
// sources of the active browser address. The application sets it once the host runs.
class InspectDesktop {
 public:
  virtual ~InspectDesktop() = default;
  // Builds the window "inspect-picker" (title, sizes as the picker needs) on `url`, running
  // `init_script` in the main frame of every document it loads. The page gets no command
  // bridge; it reports through the picker endpoint only. Fails with the framework's message.
  virtual Status create_picker_window(const std::string& url, std::string_view init_script) = 0;
  // Both ignore a missing window; failures are dropped by the callers.
  virtual Status destroy_window(std::string_view label) = 0;
  virtual Status focus_window(std::string_view label) = 0;
  virtual Status emit_to_all(std::string_view event, const Json& payload) = 0;
  // The foreground browser's address, when the activity tracker knows one.
  virtual std::optional<std::string> foreground_browser_url() = 0;
  virtual std::optional<std::string> clipboard_text() = 0;
};

void set_inspect_desktop(std::shared_ptr<InspectDesktop> desktop);

// The test control's mapped hosts, read at every fetch; null (the program without test control):
// none.
void set_inspect_test_hosts(std::shared_ptr<const InspectTestHosts> hosts);
std::shared_ptr<const InspectTestHosts> inspect_test_hosts();
// `options` with the mapped hosts of `set_inspect_test_hosts` applied.
inspect::FetchOptions with_inspect_test_hosts(inspect::FetchOptions options);

struct InspectCommandOptions {
  // Null: the process-wide desktop of `set_inspect_desktop`.
  std::shared_ptr<InspectDesktop> desktop;
  inspect::FetchOptions fetch;
  // Null: the process-wide hosts of `set_inspect_test_hosts`.
  std::shared_ptr<const InspectTestHosts> test_hosts;
};

void register_inspect_commands(CommandRegistry& registry);
void register_inspect_commands(CommandRegistry& registry, InspectCommandOptions options);

inline constexpr std::string_view kInspectSelectedEvent = "tavrelo:inspect-element-selected";

// The picker endpoint's work after the host checked that the request comes from the
// "inspect-picker" window: validate the payload, emit the selection, close the picker.
Status submit_picker_selection(InspectDesktop& desktop, const Json& payload);
// Emits a selection the endpoint validated already, then closes the picker.
Status emit_picker_selection(InspectDesktop& desktop, const inspect::PickerSelection& selection);

}  // namespace tavrelo::commands
