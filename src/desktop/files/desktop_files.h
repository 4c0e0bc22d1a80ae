#pragma once

#include <filesystem>
#include <memory>

#include "platform/known_folders.h"
#include "platform/opener.h"
#include "utils/result.h"

// The desktop that the file openers hand files to: its default-handler opener and its folders.
// Process-wide, connected once at start-up; before that every opener fails.
namespace tavrelo::files {

inline constexpr std::string_view kNoDesktop = "No desktop to open files on";

struct DesktopFiles {
  std::shared_ptr<platform::Opener> opener;
  std::shared_ptr<platform::KnownFolders> folders;
};

void set_desktop_files(DesktopFiles desktop);
// Fails with kNoDesktop until connected.
Result<DesktopFiles> desktop_files();

}  // namespace tavrelo::files
