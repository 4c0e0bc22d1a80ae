#pragma once

#include <httplib.h>

#include <filesystem>
#include <vector>

#include "host/media/sealed_media.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

// `GET /media/<percent-encoded absolute path>?wt=<window token>`: the file, when the token is a
// live window's and the file lies inside one of `roots`, with its type by extension and one byte
// range honoured so that audio and video can seek. Inside `image_roots` only images are served. Without a
// valid token: 403, empty. A file outside the roots or one that cannot be opened: 404, empty, and a WARN
// record. The body is streamed from the file, never held whole. A file `sealed` keeps is answered
// whole with its opened bytes, or 404 when they cannot be had, whatever the roots. Also sets the server's
// error handler, which gives a media request with a "Range" value the library refuses (416) the route's
// answer instead.
void install_media_route(httplib::Server& server, const WindowRegistry& windows,
                         std::vector<std::filesystem::path> roots,
                         std::vector<std::filesystem::path> image_roots = {}, SealedMediaReader sealed = {});

}  // namespace tavrelo::host
