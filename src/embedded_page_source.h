#pragma once

#include "host/server/page_source.h"

namespace tavrelo::app {

// The pages built into the program, served by the host's page server. The boot document also
// names the maker's ticket service of this run.
class EmbeddedPageSource final : public host::PageSource {
 public:
  std::optional<host::PageFile> find(std::string_view path) const override;
};

}  // namespace tavrelo::app
