#pragma once

#include "platform/opener.h"
#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

// Records what would be opened; never starts a program.
class SimOpener final : public Opener {
 public:
  explicit SimOpener(DesktopCore& core) : core_(core) {}

  Status open_url(std::string_view url) override { return record("url", std::string(url)); }
  Status open_path(const std::filesystem::path& path) override { return record("path", path.string()); }
  Status edit(const std::filesystem::path& path) override { return record("edit", path.string()); }
  Status reveal(const std::filesystem::path& path) override { return record("reveal", path.string()); }

 private:
  Status record(std::string kind, std::string target);

  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
