#include "services/downloads/downloaded_file.h"

namespace tavrelo::downloads {

Json to_json(const DownloadedFile& file) {
  Json record = Json::object();
  record["absolute_path"] = file.absolute_path;
  record["filename"] = file.filename;
  record["relative_path"] = file.relative_path;
  record["size_formatted"] = file.size_formatted;
  record["is_image"] = file.is_image;
  record["modified_ms"] = file.modified_ms;
  return record;
}

}  // namespace tavrelo::downloads
