#include "host/media_route.h"

#include <optional>
#include <string>

#include "host/http_reply.h"
#include "host/media_body.h"
#include "host/media_file.h"
#include "host/media_path.h"
#include "host/media_range.h"
#include "host/media_type.h"
#include "utils/log.h"

namespace tavrelo::host {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLogTarget = "tavrelo_lib::setup::protocol";
constexpr int kPartialContent = 206;

void reply_not_found(httplib::Response& response, const fs::path& path, std::string_view reason) {
  log::warn(kLogTarget,
            "[MEDIA PROTOCOL] Failed to open file '" + path.string() + "': " + std::string(reason));
  response.status = http::status::kNotFound;
}

// The path part of the target as the client sent it: the library's decoded path has lost the
// difference between "+" and "%2B".
std::optional<std::string_view> encoded_media_path(std::string_view target) {
  target = target.substr(0, target.find_first_of("?#"));
  if (!target.starts_with(kMediaRoutePrefix)) return std::nullopt;
  return target.substr(kMediaRoutePrefix.size());
}

void serve_media(const std::vector<fs::path>& roots, const WindowRegistry& windows,
                 const httplib::Request& request, httplib::Response& response) {
  if (!http::window_label_of(request, windows, true)) {
    response.status = http::status::kForbidden;
    return;
  }
  // The route matched the decoded path, so the prefix may have been spelled with escapes.
  const std::optional<std::string_view> encoded = encoded_media_path(request.target);
  if (!encoded) {
    response.status = http::status::kNotFound;
    return;
  }
  const fs::path path = media_file_path(decode_media_path(*encoded));
  Result<MediaFile> file = open_media_file(path, roots);
  if (!file) return reply_not_found(response, path, file.error_text());

  const std::uint64_t size = file->size;
  std::optional<ByteRange> range;
  if (request.has_header("Range")) range = parse_media_range(request.get_header_value("Range"), size);
  // The library would otherwise cut this reply by its own reading of "Range" (a suffix, several
  // ranges as multipart); the range chosen above is the whole answer. The request object is the
  // library's own mutable one, handed to routes as const.
  const_cast<httplib::Request&>(request).ranges.clear();

  const std::string content_type(media_content_type(path.native()));
  response.set_header("Accept-Ranges", "bytes");
  response.set_header("X-Content-Type-Options", "nosniff");
  if (range) {
    response.status = kPartialContent;
    response.set_header("Content-Range", content_range_value(*range, size));
  } else {
    response.status = http::status::kOk;
  }
  if (size == 0) return response.set_content(std::string(), content_type);
  set_media_body(response, std::move(file).value(), range.value_or(ByteRange{0, size - 1}), content_type);
}

}  // namespace

void install_media_route(httplib::Server& server, const WindowRegistry& windows,
                         std::vector<fs::path> roots) {
  // Any byte may follow the prefix once decoded, a line break included.
  const std::string pattern = std::string(kMediaRoutePrefix) + R"([\s\S]*)";
  server.Get(pattern, [roots = std::move(roots), &windows](const httplib::Request& request,
                                                           httplib::Response& response) {
    serve_media(roots, windows, request, response);
  });
}

}  // namespace tavrelo::host
