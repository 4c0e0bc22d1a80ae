#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/clipboard.h"
#include "platform/known_folders.h"
#include "platform/opener.h"
#include "platform/path_texts.h"

// Which folder is the downloads folder. It is decided afresh at every call, so a changed setting
// counts from the next call on.
namespace tavrelo::downloads {

inline constexpr const char* kDownloadFolderPreference = "magic_menu_download_folder";

struct FolderSources {
  // The stored setting; none when unset or unreadable.
  std::optional<std::string> preference;
  // Running under the Windows subsystem for Linux: a setting written as "C:\…" names "/mnt/c/…".
  bool wsl = false;
  // The desktop's own downloads folder; none when it has none.
  std::function<std::optional<std::filesystem::path>()> known_downloads;
};

// The trimmed setting when that path exists (as written, not resolved); else the desktop's
// downloads folder, resolved when it can be.
std::optional<std::filesystem::path> choose_downloads_dir(const FolderSources& sources);

// The desktop facilities the downloads list reaches; start-up installs the platform's.
struct DownloadsDesktop {
  std::shared_ptr<platform::KnownFolders> folders;
  std::shared_ptr<const platform::PathTexts> path_texts;
  std::shared_ptr<platform::Clipboard> clipboard;
  std::shared_ptr<platform::Opener> opener;
};
void set_downloads_desktop(DownloadsDesktop desktop);
DownloadsDesktop downloads_desktop();

// The folder from the stored setting and the installed desktop.
std::optional<std::filesystem::path> downloads_dir();

// The installed desktop's path texts; the POSIX ones while none is installed.
std::shared_ptr<const platform::PathTexts> download_path_texts();

}  // namespace tavrelo::downloads
