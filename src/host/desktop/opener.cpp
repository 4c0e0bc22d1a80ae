#include "host/desktop/opener.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/opener.h"
#include "utils/ascii.h"
#include "utils/inert_files.h"

namespace tavrelo::host {

namespace {

constexpr std::array<std::string_view, 4> kUrlPrefixes = {"mailto:", "tel:", "http://", "https://"};
constexpr std::array<std::string_view, 2> kWebPageExtensions = {".html", ".htm"};

Status require_absolute(const std::filesystem::path& path) {
  if (!path.is_absolute()) return Error("Not an absolute path: " + path.string());
  return {};
}

bool is_web_page(const std::filesystem::path& path) {
  const std::string extension = ascii::lower(path.extension().string());
  return std::find(kWebPageExtensions.begin(), kWebPageExtensions.end(), extension) !=
         kWebPageExtensions.end();
}

}  // namespace

bool is_inert_path(const std::filesystem::path& path) {
  return tavrelo::is_inert_path(path);
}

Status Opener::open_url(std::string_view url) {
  std::string scheme_part = ascii::lower(url.substr(0, 8));
  bool allowed = std::any_of(kUrlPrefixes.begin(), kUrlPrefixes.end(),
                             [&](std::string_view prefix) { return scheme_part.starts_with(prefix); });
  if (!allowed) return Error("Not allowed to open this address: " + std::string(url));
  record(OpenKind::url, std::string(url));
  return backend_ ? backend_->open_url(url) : Status{};
}

Status Opener::open_path(const std::filesystem::path& path) {
  TAVRELO_TRY(require_absolute(path));
  if (!is_inert_path(path)) return Error("Not allowed to open this file type: " + path.string());
  return open_checked_path(path);
}

Status Opener::open_saved_file(const std::filesystem::path& path) {
  TAVRELO_TRY(require_absolute(path));
  std::error_code error;
  const bool plain_file =
      std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
  const bool openable = is_web_page(path) ? !tavrelo::has_exec_permission(path) : is_inert_path(path);
  if (!plain_file || !openable) return Error("Not allowed to open this file type: " + path.string());
  return open_checked_path(path);
}

Status Opener::reveal_item_in_dir(const std::filesystem::path& path) {
  TAVRELO_TRY(require_absolute(path));
  record(OpenKind::reveal, path.string());
  return backend_ ? backend_->reveal(path) : Status{};
}

Status Opener::open_checked_path(const std::filesystem::path& path) {
  record(OpenKind::path, path.string());
  return backend_ ? backend_->open_path(path) : Status{};
}

std::vector<OpenRecord> Opener::opened() const {
  std::lock_guard guard(mutex_);
  return opened_;
}

void Opener::record(OpenKind kind, std::string target) {
  std::lock_guard guard(mutex_);
  opened_.push_back({kind, std::move(target)});
}

}  // namespace tavrelo::host
