#pragma once

#include <filesystem>
#include <string_view>

#include "utils/result.h"

// Hands files and addresses to the user's default applications.
namespace tavrelo::platform {

class Opener {
 public:
  virtual ~Opener() = default;

  virtual Status open_url(std::string_view url) = 0;
  virtual Status open_path(const std::filesystem::path& path) = 0;
  // Opens the file for editing in the user's default editor for its type. Never a program the
  // caller names: settings that pages can write must not choose what runs.
  virtual Status edit(const std::filesystem::path& path) = 0;
  // Shows the file selected in its folder.
  virtual Status reveal(const std::filesystem::path& path) = 0;
};

}  // namespace tavrelo::platform
