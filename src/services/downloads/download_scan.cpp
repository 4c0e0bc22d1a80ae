#include "services/downloads/download_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>

#include "services/downloads/download_names.h"
#include "services/downloads/downloads_cache.h"
#include "services/downloads/downloads_folder.h"
#include "popups/diagnostics.h"
#include "utils/clock.h"
#include "utils/utf8.h"

namespace tavrelo::downloads {

namespace fs = std::filesystem;

namespace {

std::string path_text(const fs::path& path) {
  return utf8::to_valid(path.native());
}

std::uint64_t modified_ms(const struct stat& info) {
  using namespace std::chrono;
  return unix_millis(system_clock::time_point(duration_cast<system_clock::duration>(
      seconds(info.st_mtim.tv_sec) + nanoseconds(info.st_mtim.tv_nsec))));
}

// A closed directory stream on every path out.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirStream = std::unique_ptr<DIR, DirCloser>;

// The walk reads each folder through its descriptor and stats only what may be a file; a record
// is built only for the files that make the list.
class Walk {
 public:
  explicit Walk(char separator) : separator_(separator) {}

  // The folder named by `path`; a failure to open it is the caller's to judge.
  std::error_code visit_root(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    folders_.push_back({"", ""});
    visit(fd, 0);
    return {};
  }

  // The newest `limit` files, equal times in walk order.
  std::vector<DownloadedFile> newest(const fs::path& root, std::size_t limit) {
    std::stable_sort(found_.begin(), found_.end(),
                     [](const Found& a, const Found& b) { return a.modified_ms > b.modified_ms; });
    if (found_.size() > limit) found_.resize(limit);
    std::string root_text = path_text(root);
    if (!root_text.empty() && root_text.back() != '/') root_text += '/';
    std::vector<DownloadedFile> files;
    files.reserve(found_.size());
    for (const Found& f : found_) {
      const Folder& folder = folders_[f.folder];
      std::string name = utf8::to_valid(f.name);
      const bool image = is_image_extension(download_extension(name));
      files.push_back({root_text + utf8::to_valid(folder.slash_prefix + f.name), name,
                       utf8::to_valid(folder.shown_prefix) + name, size_text(f.size), image, f.modified_ms});
    }
    return files;
  }

 private:
  struct Folder {
    std::string slash_prefix;  // below the root, "/"-joined, ending in "/" (empty for the root)
    std::string shown_prefix;  // the same with the desktop's separator
  };
  struct Found {
    std::uint32_t folder;
    std::string name;
    std::uint64_t size;
    std::uint64_t modified_ms;
  };

  // Takes `fd`; entries that cannot be read are skipped.
  void visit(int fd, std::uint32_t folder) {
    DirStream dir(::fdopendir(fd));
    if (!dir) {
      ::close(fd);
      return;
    }
    const int dir_fd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
      // The name tests read only ASCII, which invalid bytes cannot form.
      const std::string_view name = entry->d_name;
      if (name == "." || name == ".." || is_ignored_download(name)) continue;
      unsigned char type = entry->d_type;
      if (type == DT_UNKNOWN) {
        struct stat own {};
        if (::fstatat(dir_fd, entry->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) continue;
        type = S_ISDIR(own.st_mode)   ? DT_DIR
               : S_ISLNK(own.st_mode) ? DT_LNK
               : S_ISREG(own.st_mode) ? DT_REG
                                      : 0;
      }
      if (type == DT_DIR) {
        enter(dir_fd, entry->d_name, folder);
      } else if (type == DT_REG || type == DT_LNK) {
        struct stat info {};
        if (::fstatat(dir_fd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
        found_.push_back(
            {folder, std::string(name), static_cast<std::uint64_t>(info.st_size), modified_ms(info)});
      }
    }
  }

  // A link put in the folder's place since the listing is not followed.
  void enter(int parent_fd, const char* name, std::uint32_t parent) {
    const int fd = ::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    const Folder& above = folders_[parent];
    folders_.push_back({above.slash_prefix + name + '/', above.shown_prefix + name + separator_});
    visit(fd, static_cast<std::uint32_t>(folders_.size() - 1));
  }

  char separator_;
  std::vector<Folder> folders_;
  std::vector<Found> found_;
};

// The last named component, so that a folder written with a trailing separator is judged by its
// own name.
std::string own_name(const fs::path& folder) {
  fs::path name = folder.filename();
  if (name.empty()) name = folder.parent_path().filename();
  return path_text(name);
}

}  // namespace

Result<std::vector<DownloadedFile>> scan_folder(const fs::path& folder, char separator) {
  if (is_ignored_download(own_name(folder))) return std::vector<DownloadedFile>{};
  Walk walk(separator);
  if (const std::error_code error = walk.visit_root(folder))
    return Error(std::string(kUnableToReadFolder) + path_text(folder) + ": " + error.message());
  return walk.newest(folder, kMaxListedDownloads);
}

Status scan_downloads() {
  const std::optional<fs::path> folder = downloads_dir();
  if (!folder) return Error(kDownloadsDirNotFound);
  const auto started = process_clock().steady_now();
  TAVRELO_ASSIGN_OR_RETURN(std::vector<DownloadedFile> files,
                           scan_folder(*folder, download_path_texts()->separator()));
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().steady_now() - started);
  magic_menu::write_magic_menu_diagnostic("downloads", "Scanned and sorted " + std::to_string(files.size()) +
                                                           " items in " + std::to_string(elapsed.count()) +
                                                           "ms");
  downloads_cache().replace(std::move(files));
  return {};
}

}  // namespace tavrelo::downloads
