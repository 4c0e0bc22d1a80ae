#include "platform/local/json_file.h"

#include "platform/local/private_file.h"

namespace tavrelo::platform::local {

Result<Json> load_json_file(const std::filesystem::path& path) {
  TAVRELO_ASSIGN_OR_RETURN(auto data, read_file_if_present(path));
  if (!data) return Json::object();
  Json document = Json::parse(data->begin(), data->end(), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_object())
    return Error("The file " + path.filename().string() + " is damaged");
  return document;
}

Status save_json_file(const std::filesystem::path& path, const Json& document) {
  TAVRELO_TRY(ensure_private_folder(path.parent_path()));
  const std::string text = document.dump(2);
  return write_private_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace tavrelo::platform::local
