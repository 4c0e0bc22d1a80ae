#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

namespace tavrelo::platform {
class Opener;
}

namespace tavrelo::host {

enum class OpenKind { url, path, reveal };

struct OpenRecord {
  OpenKind kind;
  std::string target;
  bool operator==(const OpenRecord&) const = default;
};

// Hands addresses and files to the user's default applications, within fixed bounds: only
// "mailto:", "tel:", "http:" and "https:" addresses, and only folders and inert file types,
// never a program. Every accepted request is recorded, then passed to the platform's opener
// when there is one.
class Opener {
 public:
  explicit Opener(platform::Opener* backend = nullptr) : backend_(backend) {}

  Status open_url(std::string_view url);
  Status open_path(const std::filesystem::path& path);
  // A file the program has just saved where the user chose: an inert file as above, or a web
  // page (".html", ".htm"), which the browser only shows; never a folder, a link or an
  // executable file.
  Status open_saved_file(const std::filesystem::path& path);
  // Shows the item selected in its folder.
  Status reveal_item_in_dir(const std::filesystem::path& path);

  std::vector<OpenRecord> opened() const;

 private:
  Status open_checked_path(const std::filesystem::path& path);
  void record(OpenKind kind, std::string target);

  platform::Opener* backend_;
  mutable std::mutex mutex_;
  std::vector<OpenRecord> opened_;
};

// Whether `path` names a folder or a file of a type that cannot run code when opened.
bool is_inert_path(const std::filesystem::path& path);

}  // namespace tavrelo::host
