#include "activity/screenshots/thumbnails.h"

#include <algorithm>
#include <cmath>

#include "activity/screenshots/area_scaling.h"
#include "platform/image_codec.h"

namespace tavrelo::activity {

platform::ImageSize thumbnail_size(std::uint32_t width, std::uint32_t height) {
  const double scale =
      std::min(static_cast<double>(kThumbnailBox) / width, static_cast<double>(kThumbnailBox) / height);
  const auto side = [scale](std::uint32_t length) {
    return static_cast<std::uint32_t>(std::max(1.0, std::round(length * scale)));
  };
  return {side(width), side(height)};
}

Result<std::filesystem::path> make_screenshot_thumbnail(const ScreenshotFiles& files, std::string_view hash) {
  TAVRELO_ASSIGN_OR_RETURN(const auto folder, files.ensure_folder());
  constexpr std::string_view kNotFound = "Screenshot not found or already deleted by AI processing";
  // The capture names every screenshot by its hash: any other name has no file, and is never
  // joined to the folder.
  if (!is_screenshot_hash(hash)) return Error(std::string(kNotFound));
  const auto screenshot = files.read(screenshot_file_name(hash));
  if (!screenshot) return Error(std::string(kNotFound));
  TAVRELO_ASSIGN_OR_RETURN(const auto image, platform::decode_image(*screenshot));
  const platform::ImageSize size = thumbnail_size(image.width, image.height);
  TAVRELO_ASSIGN_OR_RETURN(const auto scaled, scale_by_area(image, size.width, size.height));
  TAVRELO_ASSIGN_OR_RETURN(const auto jpeg,
                           platform::encode_jpeg(scaled, kThumbnailQuality, platform::ChromaSampling::full));
  TAVRELO_TRY(files.write(thumbnail_file_name(hash), jpeg));
  return folder / thumbnail_file_name(hash);
}

}  // namespace tavrelo::activity
