#include "embedded_page_source.h"

#include "host/server/boot_document.h"
#include "webui/content_security_policy.h"
#include "webui/maker_origin.h"
#include "webui/page_files.h"

namespace tavrelo::app {

std::optional<host::PageFile> EmbeddedPageSource::find(std::string_view path) const {
  const webui::PageFile* file = webui::find_page_file(path);
  if (file == nullptr) return std::nullopt;
  host::PageFile page{std::string(file->bytes), std::string(file->content_type), {}};
  if (file->path == webui::kBootDocumentPath) {
    page.content = host::inject_ticket_endpoint(page.content, webui::ticket_endpoint());
    if (!desktop_.empty()) page.content = host::inject_desktop_name(page.content, desktop_);
  }
  for (const auto& header : webui::security_headers_for(*file))
    page.headers.emplace_back(std::string(header.name), std::string(header.value));
  return page;
}

}  // namespace tavrelo::app
