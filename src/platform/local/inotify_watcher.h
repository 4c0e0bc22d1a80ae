#pragma once

#include "platform/file_watch.h"

namespace tavrelo::platform::local {

// Linux's inotify: one watch per folder (new folders get theirs as they appear, with the files
// already inside them reported as created), renames reported under the new name, links never
// followed, and a queue overflow reported as a change of the whole folder.
class InotifyWatcher final : public FileWatcher {
 public:
  Result<std::unique_ptr<FileWatch>> watch(const std::filesystem::path& folder, FileChangeSink sink) override;
};

}  // namespace tavrelo::platform::local
