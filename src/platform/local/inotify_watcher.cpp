#include "platform/local/inotify_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "utils/unique_fd.h"

namespace tavrelo::platform::local {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE |
                                        IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                        IN_DONT_FOLLOW | IN_ONLYDIR;

std::string errno_text(int code) {
  return std::error_code(code, std::generic_category()).message();
}

FileChangeKind kind_of(std::uint32_t mask) {
  if (mask & (IN_CREATE)) return FileChangeKind::create;
  // A rename's new name counts as a change of the file under that name.
  if (mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB)) return FileChangeKind::modify;
  if (mask & (IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF)) return FileChangeKind::remove;
  return FileChangeKind::other;
}

class InotifyWatch final : public FileWatch {
 public:
  InotifyWatch(UniqueFd inotify, UniqueFd wake, fs::path folder, FileChangeSink sink)
      : inotify_(std::move(inotify)),
        wake_(std::move(wake)),
        folder_(std::move(folder)),
        sink_(std::move(sink)) {}

  ~InotifyWatch() override {
    const std::uint64_t one = 1;
    (void)::write(wake_.get(), &one, sizeof one);
    if (reader_.joinable()) reader_.join();
    // Closing the inotify descriptor removes every watch on it.
  }

  Status start() {
    if (Status added = add_tree(folder_, false); !added) return added;
    try {
      reader_ = std::thread([this] { read_loop(); });
    } catch (const std::system_error& failure) {
      return Error(failure.what());
    }
    return {};
  }

 private:
  // Watches `folder` and the folders below it. With `report_files`, files found in them are
  // reported as created: they may have arrived before the folder's watch existed.
  Status add_tree(const fs::path& folder, bool report_files) {
    const int wd = ::inotify_add_watch(inotify_.get(), folder.c_str(), kFolderEvents);
    if (wd < 0) return Error("Failed to watch " + folder.string() + ": " + errno_text(errno));
    folders_[wd] = folder;
    std::error_code error;
    for (fs::directory_iterator entries(folder, error); !error && entries != fs::directory_iterator();
         entries.increment(error)) {
      std::error_code type_error;
      const fs::file_type type = entries->symlink_status(type_error).type();
      if (type_error) continue;
      if (type == fs::file_type::directory)
        (void)add_tree(entries->path(), report_files);
      else if (report_files)
        sink_({FileChangeKind::create, {entries->path()}, {}});
    }
    return {};
  }

  void read_loop() {
    std::array<pollfd, 2> fds{pollfd{inotify_.get(), POLLIN, 0}, pollfd{wake_.get(), POLLIN, 0}};
    alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
    while (true) {
      if (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        sink_({FileChangeKind::other, {}, "poll failed: " + errno_text(errno)});
        return;
      }
      if (fds[1].revents != 0) return;
      const ssize_t length = ::read(inotify_.get(), buffer.data(), buffer.size());
      if (length < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        sink_({FileChangeKind::other, {}, "read failed: " + errno_text(errno)});
        return;
      }
      for (ssize_t offset = 0; offset < length;) {
        inotify_event event{};
        std::memcpy(&event, buffer.data() + offset, sizeof event);
        const char* name = buffer.data() + offset + sizeof(inotify_event);
        handle(event, event.len > 0 ? std::string(name) : std::string());
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
      }
    }
  }

  void handle(const inotify_event& event, const std::string& name) {
    if (event.mask & IN_Q_OVERFLOW) {
      sink_({FileChangeKind::any, {folder_}, {}});
      return;
    }
    const auto folder = folders_.find(event.wd);
    if (folder == folders_.end()) return;
    if (event.mask & IN_IGNORED) {
      folders_.erase(folder);
      return;
    }
    const fs::path path = name.empty() ? folder->second : folder->second / name;
    if ((event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO))) (void)add_tree(path, true);
    sink_({kind_of(event.mask), {path}, {}});
  }

  UniqueFd inotify_;
  UniqueFd wake_;
  fs::path folder_;
  FileChangeSink sink_;
  // Used by the reader thread alone once it runs.
  std::unordered_map<int, fs::path> folders_;
  std::thread reader_;
};

}  // namespace

Result<std::unique_ptr<FileWatch>> InotifyWatcher::watch(const fs::path& folder, FileChangeSink sink) {
  UniqueFd inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!inotify.valid()) return Error("Failed to create the file watch: " + errno_text(errno));
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake.valid()) return Error("Failed to create the file watch: " + errno_text(errno));
  auto watch = std::make_unique<InotifyWatch>(std::move(inotify), std::move(wake), folder, std::move(sink));
  TAVRELO_TRY(watch->start());
  return std::unique_ptr<FileWatch>(std::move(watch));
}

}  // namespace tavrelo::platform::local
