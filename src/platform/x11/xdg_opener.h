#pragma once

#include <string>

#include "platform/opener.h"

namespace tavrelo::platform::x11 {

// Hands targets to the desktop's default applications through xdg-open, started directly
// (no shell sees the target) and left to run on its own.
class XdgOpener final : public Opener {
 public:
  explicit XdgOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

  Status open_url(std::string_view url) override;
  Status open_path(const std::filesystem::path& path) override;
  // The desktop's default application for the file's type is its editor there too.
  Status edit(const std::filesystem::path& path) override;
  // File managers differ in how they select a file; opening its folder works everywhere.
  Status reveal(const std::filesystem::path& path) override;

 private:
  Status launch(const std::string& target);

  std::string program_;
};

}  // namespace tavrelo::platform::x11
