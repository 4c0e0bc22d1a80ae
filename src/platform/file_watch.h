#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utils/result.h"

// Changes below a folder, as the desktop's file system reports them.
namespace tavrelo::platform {

enum class FileChangeKind { any, access, create, modify, remove, other };

// One change, or an error of the watch (then `error` holds its text and `paths` is empty).
struct FileChange {
  FileChangeKind kind = FileChangeKind::any;
  // Absolute paths; a rename names the new path. Lost changes (an overflow) come as `any` for the
  // watched folder itself.
  std::vector<std::filesystem::path> paths;
  std::string error;

  bool is_error() const { return !error.empty(); }
};

using FileChangeSink = std::function<void(FileChange change)>;

// A running watch: changes reach its sink from the watch's own thread until it is destroyed.
// Destruction stops that thread and removes every watch before it returns.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
};

class FileWatcher {
 public:
  virtual ~FileWatcher() = default;

  // Watches `folder` and every folder below it, folders created later included; links are not
  // followed. Fails when the folder cannot be watched.
  virtual Result<std::unique_ptr<FileWatch>> watch(const std::filesystem::path& folder,
                                                   FileChangeSink sink) = 0;
};

}  // namespace tavrelo::platform
