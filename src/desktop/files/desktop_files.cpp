#include "desktop/files/desktop_files.h"

#include "utils/threads/guarded_value.h"

namespace tavrelo::files {

namespace {

GuardedValue<DesktopFiles>& slot() {
  static GuardedValue<DesktopFiles> instance;
  return instance;
}

}  // namespace

void set_desktop_files(DesktopFiles desktop) {
  slot().set(std::move(desktop));
}

Result<DesktopFiles> desktop_files() {
  DesktopFiles desktop = slot().get();
  if (!desktop.opener || !desktop.folders) return Error(std::string(kNoDesktop));
  return desktop;
}

}  // namespace tavrelo::files
