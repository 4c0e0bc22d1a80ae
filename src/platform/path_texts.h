#pragma once

#include <string>
#include <string_view>

// How the desktop writes a file path where the user sees or types it. The file-system path itself
// never changes; only its text does.
namespace tavrelo::platform {

class PathTexts {
 public:
  virtual ~PathTexts() = default;

  // Between the components of a path shown relative to a folder.
  virtual char separator() const = 0;
  // The path as the desktop's file actions take it.
  virtual std::string plain(std::string_view path) const = 0;
  // The path as one argument typed into a terminal: nothing in it is run or expanded.
  virtual std::string quoted(std::string_view path) const = 0;
};

// Backslashes, no "\\?\" prefix; a terminal gets it in double quotes with the quotes and blanks it
// had at its ends dropped.
class WindowsPathTexts final : public PathTexts {
 public:
  char separator() const override { return '\\'; }
  std::string plain(std::string_view path) const override;
  std::string quoted(std::string_view path) const override;
};

// The path as it is; a terminal gets it in single quotes, each single quote inside written as
// '\'' so that "$", back quotes and line breaks stay literal.
class PosixPathTexts final : public PathTexts {
 public:
  char separator() const override { return '/'; }
  std::string plain(std::string_view path) const override { return std::string(path); }
  std::string quoted(std::string_view path) const override;
};

}  // namespace tavrelo::platform
