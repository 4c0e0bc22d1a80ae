#include "core/tokenizer/rank_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/tokenizer/encoder.h"
#include "support/temp_dir.h"
#include "core/tokenizer/vocabulary_fixture.h"

namespace tavrelo::tokenizer {
namespace {

TEST(RankFile, MissingFileNamesTheBootstrap) {
  testing::TempDir folder;
  const Result<std::string> text = read_cl100k_rank_file(folder / "absent.tiktoken");
  ASSERT_FALSE(text.ok());
  EXPECT_NE(text.error_text().find("absent.tiktoken"), std::string::npos) << text.error_text();
  EXPECT_NE(text.error_text().find("scripts/bootstrap"), std::string::npos) << text.error_text();
}

TEST(RankFile, WellFormedButForeignFileIsRefused) {
  testing::TempDir folder;
  const auto path = folder / "other.tiktoken";
  std::ofstream(path, std::ios::binary) << rank_file_text_with({"ab"});
  ASSERT_TRUE(Vocabulary::parse(rank_file_text_with({"ab"})).ok());

  const Result<std::shared_ptr<const Encoder>> encoder = Encoder::load_cl100k(path);
  ASSERT_FALSE(encoder.ok());
  EXPECT_NE(encoder.error_text().find("expected " + std::string(kCl100kRankFileSha256)), std::string::npos)
      << encoder.error_text();
}

TEST(RankFile, EnvironmentOverridesTheGeneratedPath) {
  ASSERT_EQ(::unsetenv("TAVRELO_CL100K_RANK_FILE"), 0);
  EXPECT_TRUE(
      default_cl100k_rank_file_path().string().ends_with("scripts/tokenizer/generated/cl100k_base.tiktoken"));
  ASSERT_EQ(::setenv("TAVRELO_CL100K_RANK_FILE", "/elsewhere/ranks.tiktoken", 1), 0);
  EXPECT_EQ(default_cl100k_rank_file_path(), "/elsewhere/ranks.tiktoken");
  ASSERT_EQ(::setenv("TAVRELO_CL100K_RANK_FILE", "", 1), 0);  // empty counts as unset
  EXPECT_TRUE(default_cl100k_rank_file_path().string().ends_with("cl100k_base.tiktoken"));
  ::unsetenv("TAVRELO_CL100K_RANK_FILE");
}

}  // namespace
}  // namespace tavrelo::tokenizer
