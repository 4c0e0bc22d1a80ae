#include "desktop/files/app_data_folder.h"

#include "desktop/files/desktop_files.h"
#include "webui/app_config.h"

namespace tavrelo::files {

Result<std::filesystem::path> app_data_folder() {
  TAVRELO_ASSIGN_OR_RETURN(DesktopFiles desktop, desktop_files());
  TAVRELO_ASSIGN_OR_RETURN(std::filesystem::path roaming,
                           desktop.folders->path(platform::KnownFolder::roaming_app_data));
  return roaming / std::string(webui::kAppIdentity.identifier);
}

}  // namespace tavrelo::files
