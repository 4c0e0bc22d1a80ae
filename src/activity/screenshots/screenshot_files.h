#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "activity/store/activity_key.h"
#include "platform/types.h"
#include "utils/result.h"

// The activity screenshots and their thumbnails: files in "screenshots" of the data folder, each
// sealed with AES-256-GCM under a key derived from the activity key, so that what was on screen
// never lies on disk in the clear.
namespace tavrelo::activity {

inline constexpr std::string_view screenshots_folder_name = "screenshots";

// "<hash>.jpg" and "<hash>.thumb.jpg".
std::string screenshot_file_name(std::string_view hash);
std::string thumbnail_file_name(std::string_view hash);

// 64 lower-case hexadecimal digits: the only names a screenshot may have.
bool is_screenshot_hash(std::string_view text);

class ScreenshotFiles {
 public:
  // `data_dir` empty: the data folder is unknown, and every file operation fails.
  ScreenshotFiles(std::filesystem::path data_dir, const ActivityKey& key);
  ~ScreenshotFiles();
  ScreenshotFiles(const ScreenshotFiles&) = delete;
  ScreenshotFiles& operator=(const ScreenshotFiles&) = delete;

  // "ACTIVITY_DATA_DIR_MISSING" without a data folder.
  Result<std::filesystem::path> folder() const;
  // Creates the folder (private, with its parents) when missing: "SCREENSHOT_DIR_CREATE_FAILED".
  Result<std::filesystem::path> ensure_folder() const;
  // Seals `plain` and replaces the file `name` at once (a reader sees the old or the new file), 0600.
  Status write(std::string_view name, std::span<const std::uint8_t> plain) const;
  // The opened file; fails when it is missing, unreadable, altered or sealed under another key.
  Result<platform::Bytes> read(std::string_view name) const;
  // Removes the file; a missing one is fine.
  void remove(std::string_view name) const;
  // Removes the screenshot of `hash` and its thumbnail. Names come from the database: a text that
  // is not a hash names no file and removes nothing.
  void remove_screenshot(std::string_view hash) const;

 private:
  std::filesystem::path data_dir_;
  std::array<std::uint8_t, 32> file_key_{};
};

// The opened screenshots of `hashes`, in order, each in standard base64: what a model is shown. A
// text that is not a hash, or a file that cannot be opened, is left out.
std::vector<std::string> screenshots_as_base64(const ScreenshotFiles& files,
                                               const std::vector<std::string>& hashes);

}  // namespace tavrelo::activity
