#pragma once

#include <optional>
#include <string>

#include "utils/clock.h"

namespace tavrelo::platform {
class Clipboard;
class Platform;
}  // namespace tavrelo::platform

// What template evaluation reads from the running program: nested snippets from the snippet
// store, the clipboard and the foreground browser's address from the desktop.
namespace tavrelo::setup {

// The address shown by the foreground browser, "https://" put in front of a bare host; none when
// the foreground window belongs to this program or is no browser.
std::optional<std::string> active_browser_url(platform::Platform& platform);

// Installs the template services above for every evaluator of the process. `platform` is kept
// alive by them.
void install_template_services(const std::shared_ptr<platform::Platform>& platform);

}  // namespace tavrelo::setup
