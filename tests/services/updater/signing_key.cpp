#include "services/updater/signing_key.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/file_text.h"
#include "utils/base64.h"

namespace tavrelo::updater::tests {

namespace {

bool run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1 </dev/null").c_str()) == 0;
}

std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

}  // namespace

std::optional<SigningKey> SigningKey::make() {
  if (!run("command -v minisign")) return std::nullopt;
  SigningKey key;
  const auto& folder = key.folder_->path();
  if (!run("minisign -G -W -p " + quoted(folder / "pub") + " -s " + quoted(folder / "sec")))
    return std::nullopt;
  return key;
}

std::string SigningKey::public_key_setting() const {
  return base64_encode(testing::file_text(folder_->path() / "pub"));
}

std::string SigningKey::signature_file_text(const std::filesystem::path& file, bool legacy,
                                            const std::string& trusted_comment) const {
  const auto signature = folder_->path() / "signature";
  std::filesystem::remove(signature);
  const std::string comment = trusted_comment.empty() ? "" : " -t '" + trusted_comment + "'";
  const bool signed_ok =
      run(std::string("minisign -S ") + (legacy ? "-l " : "") + "-s " + quoted(folder_->path() / "sec") +
          " -x " + quoted(signature) + " -m " + quoted(file) + comment);
  return signed_ok ? testing::file_text(signature) : std::string();
}

std::string SigningKey::sign(const std::filesystem::path& file, bool legacy,
                             const std::string& trusted_comment) const {
  return base64_encode(signature_file_text(file, legacy, trusted_comment));
}

}  // namespace tavrelo::updater::tests
