#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::tokenizer {

// SHA-256 of the cl100k_base rank file that scripts/bootstrap generates.
inline constexpr std::string_view kCl100kRankFileSha256 =
    "223921b76ee99bde995b7ff738513eef100fb51d18c93597a113bcffe865b2a7";

// The text of the cl100k_base rank file at `path`, refused unless its SHA-256 is the known one,
// so that a truncated or foreign file never yields wrong counts.
Result<std::string> read_cl100k_rank_file(const std::filesystem::path& path);

// Where the program and the tests find the rank file: the environment variable
// TAVRELO_CL100K_RANK_FILE when set and not empty, else the file generated in the source tree.
std::filesystem::path default_cl100k_rank_file_path();

}  // namespace tavrelo::tokenizer
