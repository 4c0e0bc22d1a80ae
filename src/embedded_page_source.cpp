#include "embedded_page_source.h"

#include "webui/page_files.h"

namespace tavrelo::app {

std::optional<host::PageFile> EmbeddedPageSource::find(std::string_view path) const {
  const webui::PageFile* file = webui::find_page_file(path);
  if (file == nullptr) return std::nullopt;
  return host::PageFile{std::string(file->bytes), std::string(file->content_type)};
}

}  // namespace tavrelo::app
