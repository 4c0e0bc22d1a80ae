#pragma once

#include <httplib.h>

#include <memory>

#include "host/server/page_source.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

// `GET` of any other path: the built pages, the boot document standing in for every path the
// pages do not hold. The boot document requested as "/?window={label}&wt={token}" with the
// live token of that window gets the label and token injected; it is never cached.
void install_page_routes(httplib::Server& server, std::shared_ptr<const PageSource> pages,
                         const WindowRegistry& windows);

}  // namespace tavrelo::host
