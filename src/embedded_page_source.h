#pragma once

#include <string>

#include "host/server/page_source.h"

namespace tavrelo::app {

// The pages built into the program, served by the host's page server. The boot document also
// names the maker's ticket service of this run, and the desktop when it is not the one the
// pages name by default (Windows, which the simulated desktop stands for).
class EmbeddedPageSource final : public host::PageSource {
 public:
  // `desktop`: "linux", or empty.
  explicit EmbeddedPageSource(std::string desktop = {}) : desktop_(std::move(desktop)) {}
  std::optional<host::PageFile> find(std::string_view path) const override;

 private:
  std::string desktop_;
};

}  // namespace tavrelo::app
