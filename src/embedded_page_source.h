#pragma once

#include "host/page_source.h"

namespace tavrelo::app {

// The pages built into the program, served by the host's page server.
class EmbeddedPageSource final : public host::PageSource {
 public:
  std::optional<host::PageFile> find(std::string_view path) const override;
};

}  // namespace tavrelo::app
