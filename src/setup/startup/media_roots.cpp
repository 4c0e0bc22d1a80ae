#include "setup/startup/media_roots.h"

#include "snippets/attachment_paths.h"

namespace tavrelo::setup {

std::vector<std::filesystem::path> media_roots(const std::filesystem::path& data_folder) {
  return {services::attachments_dir_in(data_folder), services::staging_dir(), data_folder / "screenshots",
          data_folder / "downloads"};
}

}  // namespace tavrelo::setup
