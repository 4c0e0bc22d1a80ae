#include "activity/screenshots/screenshot_files.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <algorithm>
#include <memory>

#include "platform/local/key_sealing.h"
#include "platform/local/private_file.h"
#include "utils/base64.h"

namespace tavrelo::activity {
namespace {

constexpr std::string_view kFileKeyInfo = "tavrelo activity screenshot files";

// HKDF-SHA256 with no salt: the activity key is already uniformly random key material.
bool derive_file_key(std::span<const std::uint8_t> activity_key, std::array<std::uint8_t, 32>& out) {
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
      EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr), EVP_PKEY_CTX_free);
  std::size_t length = out.size();
  return context && EVP_PKEY_derive_init(context.get()) > 0 &&
         EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) > 0 &&
         EVP_PKEY_CTX_set1_hkdf_key(context.get(), activity_key.data(),
                                    static_cast<int>(activity_key.size())) > 0 &&
         EVP_PKEY_CTX_add1_hkdf_info(context.get(),
                                     reinterpret_cast<const unsigned char*>(kFileKeyInfo.data()),
                                     static_cast<int>(kFileKeyInfo.size())) > 0 &&
         EVP_PKEY_derive(context.get(), out.data(), &length) > 0 && length == out.size();
}

}  // namespace

std::string screenshot_file_name(std::string_view hash) {
  return std::string(hash) + ".jpg";
}

std::string thumbnail_file_name(std::string_view hash) {
  return std::string(hash) + ".thumb.jpg";
}

bool is_screenshot_hash(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

ScreenshotFiles::ScreenshotFiles(std::filesystem::path data_dir, const ActivityKey& key)
    : data_dir_(std::move(data_dir)) {
  // A key that cannot be derived leaves the data folder unknown: nothing is written under a weak key.
  if (!derive_file_key(key.bytes(), file_key_)) data_dir_.clear();
}

ScreenshotFiles::~ScreenshotFiles() {
  OPENSSL_cleanse(file_key_.data(), file_key_.size());
}

Result<std::filesystem::path> ScreenshotFiles::folder() const {
  if (data_dir_.empty()) return Error("ACTIVITY_DATA_DIR_MISSING");
  return data_dir_ / screenshots_folder_name;
}

Result<std::filesystem::path> ScreenshotFiles::ensure_folder() const {
  TAVRELO_ASSIGN_OR_RETURN(auto path, folder());
  if (!platform::local::ensure_private_folder(path)) return Error("SCREENSHOT_DIR_CREATE_FAILED");
  return path;
}

Status ScreenshotFiles::write(std::string_view name, std::span<const std::uint8_t> plain) const {
  TAVRELO_ASSIGN_OR_RETURN(const auto path, ensure_folder());
  TAVRELO_ASSIGN_OR_RETURN(const platform::Bytes sealed, platform::local::seal_with_key(file_key_, plain));
  return platform::local::write_private_file_system_text(path / std::string(name), sealed);
}

Result<platform::Bytes> ScreenshotFiles::read(std::string_view name) const {
  TAVRELO_ASSIGN_OR_RETURN(const auto path, folder());
  TAVRELO_ASSIGN_OR_RETURN(const platform::Bytes sealed,
                           platform::local::read_whole_file(path / std::string(name)));
  return platform::local::open_with_key(file_key_, sealed);
}

void ScreenshotFiles::remove(std::string_view name) const {
  const auto path = folder();
  if (!path) return;
  std::error_code ignored;
  std::filesystem::remove(*path / std::string(name), ignored);
}

void ScreenshotFiles::remove_screenshot(std::string_view hash) const {
  if (!is_screenshot_hash(hash)) return;
  remove(screenshot_file_name(hash));
  remove(thumbnail_file_name(hash));
}

std::vector<std::string> screenshots_as_base64(const ScreenshotFiles& files,
                                               const std::vector<std::string>& hashes) {
  std::vector<std::string> images;
  for (const std::string& hash : hashes) {
    if (!is_screenshot_hash(hash)) continue;
    if (const auto plain = files.read(screenshot_file_name(hash))) images.push_back(base64_encode(*plain));
  }
  return images;
}

}  // namespace tavrelo::activity
