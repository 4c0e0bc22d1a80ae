#include "core/tokenizer/token_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/tokenizer/cl100k_fixture.h"

namespace tavrelo::tokenizer {
namespace {

using TokenCounterTest = Cl100kTest;

std::size_t count(std::string_view text) {
  const Result<std::size_t> counted = count_tokens(text);
  EXPECT_TRUE(counted.ok()) << counted.error_text();
  return counted.value_or(SIZE_MAX);
}

std::string truncate(std::string_view text, std::size_t max_tokens) {
  Result<std::string> cut = truncate_tokens(text, max_tokens);
  EXPECT_TRUE(cut.ok()) << cut.error_text();
  return cut.ok() ? std::move(*cut) : std::string("<failed>");
}

TEST_F(TokenCounterTest, CountsTokens) {
  EXPECT_EQ(count(""), 0u);
  EXPECT_EQ(count("hello world"), 2u);
  // Special-token markers written in a text are ordinary characters.
  EXPECT_EQ(count("<|endoftext|>"), 7u);
  EXPECT_EQ(count("I'm sure they'll say we've done it"), 10u);
}

TEST_F(TokenCounterTest, MaximumZeroGivesEmptyText) {
  EXPECT_EQ(truncate("hello world", 0), "");
  EXPECT_EQ(truncate("", 0), "");
  EXPECT_EQ(truncate("👍🏽", 0), "");
}

TEST_F(TokenCounterTest, TextWithinMaximumIsReturnedUnchanged) {
  EXPECT_EQ(truncate("hello world", 2), "hello world");  // exactly the maximum
  EXPECT_EQ(truncate("hello world", 100), "hello world");
  EXPECT_EQ(truncate("", 5), "");
}

TEST_F(TokenCounterTest, CutsToTheFirstTokens) {
  EXPECT_EQ(truncate("hello world, how are you", 2), "hello world");
  EXPECT_EQ(truncate("12345678", 2), "123456");
  const std::string cut = truncate("The quick brown fox jumps over the lazy dog", 4);
  EXPECT_EQ(cut, "The quick brown fox");
  EXPECT_EQ(count(cut), 4u);
}

TEST_F(TokenCounterTest, CutInsideACharacterReturnsWholeText) {
  // "👩‍👩‍👧" encodes as 9468,239,102,378,235,...: the emoji's four bytes span two tokens.
  const std::string emoji = "👩‍👩‍👧‍👦 👍🏽";
  EXPECT_EQ(truncate(emoji, 1), emoji);
  EXPECT_EQ(truncate(emoji, 3), "👩");
  EXPECT_EQ(truncate(emoji, 4), emoji);
}

TEST_F(TokenCounterTest, ConcurrentFirstUseSharesOneEncoder) {
  // Each test runs in its own process, so these threads race for the first load.
  const std::string text = "Both operations may be called from any thread at the same time.";
  std::vector<Result<std::size_t>> results(8, make_error("not run"));
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&result, &text] { result = count_tokens(text); });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) {
    ASSERT_TRUE(result.ok()) << result.error_text();
    EXPECT_EQ(*result, 13u);
  }
}

}  // namespace
}  // namespace tavrelo::tokenizer
