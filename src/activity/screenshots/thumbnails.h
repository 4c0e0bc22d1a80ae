#pragma once

#include <filesystem>
#include <string_view>

#include "activity/screenshots/screenshot_files.h"
#include "platform/image_scaling.h"
#include "platform/types.h"
#include "utils/result.h"

namespace tavrelo::activity {

inline constexpr std::uint32_t kThumbnailBox = 300;
inline constexpr int kThumbnailQuality = 75;

// The size an image takes inside the thumbnail box, aspect kept: both sides times the smaller of
// box / width and box / height, rounded, at least 1 (smaller images are enlarged).
platform::ImageSize thumbnail_size(std::uint32_t width, std::uint32_t height);

// Makes the thumbnail of the stored screenshot `hash` anew and returns its path. Errors: "Invalid
// screenshot hash" (not 64 lower-case hexadecimal digits), "ACTIVITY_DATA_DIR_MISSING",
// "SCREENSHOT_DIR_CREATE_FAILED", "Screenshot not found or already deleted by AI processing", the
// decoder's or encoder's message, or the file system's.
Result<std::filesystem::path> make_screenshot_thumbnail(const ScreenshotFiles& files, std::string_view hash);

}  // namespace tavrelo::activity
