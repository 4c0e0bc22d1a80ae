#include "host/media/media_route.h"

#include <optional>
#include <string>

#include "host/media/media_body.h"
#include "host/media/media_file.h"
#include "host/media/media_path.h"
#include "host/media/media_range.h"
#include "host/media/media_type.h"
#include "host/server/http_reply.h"
#include "host/server/origin_check.h"
#include "utils/log.h"

namespace tavrelo::host {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMediaRouteLogTarget = "tavrelo_lib::setup::protocol";
constexpr int kPartialContent = 206;
constexpr int kRangeNotSatisfiable = 416;

void reply_not_found(httplib::Response& response, const fs::path& path, std::string_view reason) {
  log::warn(kMediaRouteLogTarget,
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

// Images inside the image roots are served like the media roots' files; nothing else there is.
Result<MediaFile> open_served_file(const fs::path& path, const std::vector<fs::path>& roots,
                                   const std::vector<fs::path>& image_roots) {
  Result<MediaFile> file = open_media_file(path, roots);
  if (file || image_roots.empty() || !media_content_type(path.native()).starts_with("image/")) return file;
  return open_media_file(path, image_roots);
}

void serve_media(const std::vector<fs::path>& roots, const std::vector<fs::path>& image_roots,
                 const SealedMediaReader& sealed, const WindowRegistry& windows,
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
  if (auto opened = sealed ? sealed(path) : std::nullopt) {
    if (!*opened) return reply_not_found(response, path, opened->error_text());
    response.set_header("X-Content-Type-Options", "nosniff");
    response.status = http::status::kOk;
    return response.set_content(std::move(**opened), std::string(media_content_type(path.native())));
  }
  Result<MediaFile> file = open_served_file(path, roots, image_roots);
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

// What the server's own request checks (Host and Origin) say; they run at routing, which a
// request the library refuses early never reaches.
bool passes_server_checks(const httplib::Request& request) {
  const auto port = static_cast<std::uint16_t>(request.local_port);
  if (request.get_header_value_count("Host") != 1 || !is_own_host(request.get_header_value("Host"), port)) {
    return false;
  }
  return !request.has_header("Origin") || is_own_origin(request.get_header_value("Origin"), port);
}

}  // namespace

void install_media_route(httplib::Server& server, const WindowRegistry& windows, std::vector<fs::path> roots,
                         std::vector<fs::path> image_roots, SealedMediaReader sealed) {
  auto serve = [roots = std::move(roots), image_roots = std::move(image_roots), sealed = std::move(sealed),
                &windows](const httplib::Request& request, httplib::Response& response) {
    serve_media(roots, image_roots, sealed, windows, request, response);
  };
  // Any byte may follow the prefix once decoded, a line break included.
  server.Get(std::string(kMediaRoutePrefix) + R"([\s\S]*)", serve);
  // The library answers a "Range" value it cannot read (not "bytes=", a "+" sign, first > last)
  // with 416 before any route runs. A media reply never refuses a range: such a request gets
  // what the route gives it (the whole file, or the one range the route reads in the value).
  using Handled = httplib::Server::HandlerResponse;
  httplib::Server::HandlerWithResponse refused_range = [serve](const httplib::Request& request,
                                                               httplib::Response& response) {
    const bool reads = request.method == "GET" || request.method == "HEAD";
    if (response.status != kRangeNotSatisfiable || !reads || !request.path.starts_with(kMediaRoutePrefix)) {
      return Handled::Unhandled;
    }
    if (passes_server_checks(request)) {
      serve(request, response);
    } else {
      response.status = http::status::kForbidden;
    }
    return Handled::Handled;
  };
  server.set_error_handler(std::move(refused_range));
}

}  // namespace tavrelo::host
