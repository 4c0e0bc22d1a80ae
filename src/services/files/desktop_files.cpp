#include "services/files/desktop_files.h"

#include <mutex>

namespace tavrelo::files {

namespace {

struct Slot {
  std::mutex mutex;
  DesktopFiles desktop;
};

Slot& slot() {
  static Slot instance;
  return instance;
}

}  // namespace

void set_desktop_files(DesktopFiles desktop) {
  std::lock_guard lock(slot().mutex);
  slot().desktop = std::move(desktop);
}

Result<DesktopFiles> desktop_files() {
  std::lock_guard lock(slot().mutex);
  if (!slot().desktop.opener || !slot().desktop.folders) return Error(std::string(kNoDesktop));
  return slot().desktop;
}

}  // namespace tavrelo::files
