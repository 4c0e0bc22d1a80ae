#include "core/tokenizer/vocabulary.h"

#include <gtest/gtest.h>

#include "core/tokenizer/vocabulary_fixture.h"

namespace tavrelo::tokenizer {
namespace {

TEST(Vocabulary, MapsBytesAndRanksBothWays) {
  // Lines need not be in rank order; bytes may be any, NUL and non-UTF-8 included.
  const Result<Vocabulary> vocabulary = Vocabulary::parse("aGk= 2\nAA== 0\n/w== 1\n");
  ASSERT_TRUE(vocabulary.ok()) << vocabulary.error_text();
  EXPECT_EQ(vocabulary->size(), 3u);
  EXPECT_EQ(vocabulary->rank_of("hi"), Rank{2});
  EXPECT_EQ(vocabulary->rank_of(std::string(1, '\0')), Rank{0});
  EXPECT_EQ(vocabulary->rank_of("\xFF"), Rank{1});
  EXPECT_EQ(vocabulary->rank_of("h"), std::nullopt);
  EXPECT_EQ(vocabulary->bytes_of(2), "hi");
  EXPECT_EQ(vocabulary->bytes_of(3), std::nullopt);
}

TEST(Vocabulary, FinalNewlineIsOptional) {
  const Result<Vocabulary> vocabulary = Vocabulary::parse("aGk= 0\nYQ== 1");
  ASSERT_TRUE(vocabulary.ok()) << vocabulary.error_text();
  EXPECT_EQ(vocabulary->rank_of("a"), Rank{1});
}

TEST(Vocabulary, SurvivesMoves) {
  Vocabulary first = vocabulary_with({"hello"});
  Vocabulary moved = std::move(first);
  Vocabulary assigned = vocabulary_with({});
  assigned = std::move(moved);
  EXPECT_EQ(assigned.rank_of("hello"), Rank{256});
  EXPECT_EQ(assigned.rank_of("x"), Rank{'x'});
}

TEST(Vocabulary, RejectsMalformedRankFiles) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "rank file is empty"},
      {"aGk=0\n", "rank file line 1: expected \"<base64> <rank>\""},
      {"aGk= 0\nYQ 1\n", "rank file line 2: invalid base64"},
      {"aGk= 0\nY!== 1\n", "rank file line 2: invalid base64"},
      {"aGk= 0\nYQ== one\n", "rank file line 2: invalid rank"},
      {"aGk= 0\nYQ== -1\n", "rank file line 2: invalid rank"},
      {"aGk= 0\nYQ== 1 \n", "rank file line 2: invalid rank"},
      {"aGk= 0\nYQ== 2\n", "rank file line 2: rank beyond the number of lines"},
      {"aGk= 0\nYQ== 0\n", "rank file line 2: rank 0 given twice"},
      {"aGk= 0\naGk= 1\n", "rank file gives the same byte sequence more than one rank"},
      {"aGk= 0\n\n", "rank file line 2: expected \"<base64> <rank>\""},
  };
  for (const Case& example : cases) {
    const Result<Vocabulary> vocabulary = Vocabulary::parse(example.text);
    ASSERT_FALSE(vocabulary.ok()) << example.text;
    EXPECT_EQ(vocabulary.error_text(), example.error) << example.text;
  }
}

}  // namespace
}  // namespace tavrelo::tokenizer
