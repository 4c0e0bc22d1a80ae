#include "embedded_page_source.h"

#include "webui/content_security_policy.h"
#include "webui/page_files.h"

namespace tavrelo::app {

std::optional<host::PageFile> EmbeddedPageSource::find(std::string_view path) const {
  const webui::PageFile* file = webui::find_page_file(path);
  if (file == nullptr) return std::nullopt;
  host::PageFile page{std::string(file->bytes), std::string(file->content_type), {}};
  for (const auto& header : webui::security_headers_for(*file))
    page.headers.emplace_back(std::string(header.name), std::string(header.value));
  return page;
}

}  // namespace tavrelo::app
