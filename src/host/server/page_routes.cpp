#include "host/server/page_routes.h"

#include "host/server/boot_document.h"
#include "host/server/http_reply.h"
#include "utils/secure_token.h"
#include "host/server/url_text.h"

namespace tavrelo::host {

namespace {

// The window named by the query, when the query also carries that window's live token.
std::optional<std::pair<std::string, std::string>> window_identity(std::string_view query,
                                                                   const WindowRegistry& windows) {
  std::optional<std::string> label = query_parameter(query, "window");
  std::optional<std::string> token = query_parameter(query, "wt");
  if (!label || !token) return std::nullopt;
  std::optional<std::string> live = windows.token_of(*label);
  if (!live || !secure_tokens_equal(*live, *token)) return std::nullopt;
  return std::make_pair(std::move(*label), std::move(*token));
}

void serve_page(const PageSource& pages, const WindowRegistry& windows, const httplib::Request& request,
                httplib::Response& response) {
  auto page = resolve_page(pages, decoded_target_path(request.target));
  if (!page) return http::reply_error(response, http::status::kNotFound, "Not found");
  auto& [path, file] = *page;
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("X-Frame-Options", "DENY");
  // The page address carries the window token; it must not travel on to other sites.
  response.set_header("Referrer-Policy", "no-referrer");
  if (path == kBootDocumentPath) response.set_header("Cache-Control", "no-store");
  // The file's own headers replace the server's defaults rather than repeat them.
  for (const auto& [name, value] : file.headers) {
    response.headers.erase(name);
    response.set_header(name, value);
  }
  if (path == kBootDocumentPath) {
    if (auto identity = window_identity(target_query(request.target), windows)) {
      file.content = inject_window_identity(file.content, identity->first, identity->second);
    }
  }
  http::set_uncompressed_content(response, std::move(file.content), file.mime_type);
}

}  // namespace

void install_page_routes(httplib::Server& server, std::shared_ptr<const PageSource> pages,
                         const WindowRegistry& windows) {
  server.Get(R"(/.*)", [pages = std::move(pages), &windows](const httplib::Request& request,
                                                            httplib::Response& response) {
    serve_page(*pages, windows, request, response);
  });
}

}  // namespace tavrelo::host
