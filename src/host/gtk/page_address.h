#pragma once

#include <string>
#include <string_view>

#include "window_model/window_types.h"

namespace tavrelo::host {

// What the window loads: its own address when it names a web page, otherwise the page
// server's address for it ("{origin}/?window={label}" when the window names none). Never
// carries the window token.
std::string window_page_address(std::string_view server_origin, const WindowOptions& options);

// "scheme://host[:port]" of an absolute address, the scheme and host in lower case; empty when
// `url` is not an absolute address with a host.
std::string origin_of(std::string_view url);

// Whether a window that loaded `home` may navigate to `target`: the page server's origin, the
// window's own page's origin and "about:blank" are allowed; everything else opens elsewhere.
bool may_navigate_to(std::string_view target, std::string_view server_origin, std::string_view home);

// Tells a page that its window hands it its events (see send_page_event), "window".
inline constexpr std::string_view kEventsMetaName = "tavrelo-events";

// The script run first in every document: in those of the page server's origin (only), the
// window's label and token as the meta tags the boot document carries, and that the window
// hands the page its events, placed before the page's own scripts run.
std::string window_identity_script(std::string_view server_origin, std::string_view label,
                                   std::string_view token);

}  // namespace tavrelo::host
