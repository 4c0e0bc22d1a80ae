#include "clipboard/editor/temp_files.h"

#include <algorithm>
#include <fstream>

#include "utils/base64.h"
#include "utils/path_safety.h"
#include "utils/random.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kTempFolderName = "tavrelo_files";
constexpr std::string_view kImagePrefix = "data:image/";

bool is_ascii_alphanumeric(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

std::string image_extension(std::string_view image) {
  if (!image.starts_with(kImagePrefix)) return "png";
  std::string_view type = image.substr(kImagePrefix.size());
  type = type.substr(0, type.find(';'));
  if (type.empty() || !std::all_of(type.begin(), type.end(), is_ascii_alphanumeric)) return "png";
  return std::string(type);
}

}  // namespace

Result<std::filesystem::path> injection_temp_folder(platform::KnownFolders& folders) {
  TAVRELO_ASSIGN_OR_RETURN(std::filesystem::path temp, folders.temp_folder());
  return temp / kTempFolderName;
}

Result<std::filesystem::path> write_temp_file_from_base64(platform::KnownFolders& folders,
                                                          std::string_view file_name,
                                                          std::string_view base64) {
  auto bytes = base64_decode(base64);
  if (!bytes.ok()) return Error("Failed to decode base64 file data: " + bytes.error_text());
  auto folder = injection_temp_folder(folders);
  if (!folder.ok()) return Error("Failed to create temp directory: " + folder.error_text());
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (error) return Error("Failed to create temp directory: " + error.message());
  // The name comes from snippet data: it must not lead out of the folder.
  if (!is_plain_file_name(file_name)) return Error("Failed to write temp file: invalid file name");
  const std::filesystem::path path =
      *folder / std::filesystem::path(std::u8string(file_name.begin(), file_name.end()));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  out.close();
  if (!out) return Error("Failed to write temp file: could not write " + path.filename().string());
  return path;
}

std::string_view base64_part(std::string_view image) {
  const std::size_t comma = image.find(',');
  return comma == std::string_view::npos ? image : image.substr(comma + 1);
}

std::string temp_image_file_name(std::string_view image) {
  std::string id = new_uuid_v4();
  std::erase(id, '-');
  return "pasted_" + id + "." + image_extension(image);
}

}  // namespace tavrelo::clipboard
