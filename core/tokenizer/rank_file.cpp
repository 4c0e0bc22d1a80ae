#include "core/tokenizer/rank_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "utils/sha256.h"

namespace tavrelo::tokenizer {

Result<std::string> read_cl100k_rank_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return make_error("cannot open the cl100k_base rank file " + path.string() + ": " + std::strerror(errno) +
                      " (scripts/bootstrap generates it)");
  }
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) return make_error("cannot read the cl100k_base rank file " + path.string());

  std::string text = std::move(contents).str();
  const std::string digest = sha256_hex(text);
  if (digest != kCl100kRankFileSha256) {
    return make_error("the cl100k_base rank file " + path.string() + " has SHA-256 " + digest +
                      ", expected " + std::string(kCl100kRankFileSha256) +
                      " (scripts/bootstrap regenerates it)");
  }
  return text;
}

std::filesystem::path default_cl100k_rank_file_path() {
  const char* configured = std::getenv("TAVRELO_CL100K_RANK_FILE");
  if (configured != nullptr && *configured != '\0') return configured;
  return TAVRELO_CL100K_RANK_FILE;
}

}  // namespace tavrelo::tokenizer
