#pragma once

#include <httplib.h>

#include <string>

#include "host/media/media_file.h"
#include "host/media/media_range.h"

namespace tavrelo::host {

// Sets the bytes `range` of `file` as the reply's body, read from the file as the reply is
// written. Bytes the file no longer holds when they are read (it shrank, or a read failed) are
// sent as zeros, so the body keeps the length announced.
void set_media_body(httplib::Response& response, MediaFile file, ByteRange range,
                    const std::string& content_type);

}  // namespace tavrelo::host
