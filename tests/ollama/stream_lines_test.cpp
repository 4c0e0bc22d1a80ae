#include <gtest/gtest.h>

#include "ollama/stream_lines.h"

namespace tavrelo::ollama {
namespace {

std::string line(const std::string& text, bool done = false) {
  return R"({"response":")" + text + R"(","done":)" + (done ? "true" : "false") + "}";
}

std::vector<std::string> texts(const std::vector<GenerateResponse>& pieces) {
  std::vector<std::string> out;
  for (const auto& piece : pieces) out.push_back(piece.response);
  return out;
}

TEST(StreamLines, KeepsAPartialLineUntilItsRestArrives) {
  const std::string third = line("c", true);
  std::string buffer;
  auto first = parse_generate_stream_lines(buffer, line("a") + "\n" + line("b") + "\n" + third.substr(0, 9));
  ASSERT_TRUE(first.ok()) << first.error_text();
  EXPECT_EQ(texts(first.value()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(buffer, third.substr(0, 9));

  auto second = parse_generate_stream_lines(buffer, third.substr(9) + "\n");
  ASSERT_TRUE(second.ok());
  ASSERT_EQ(second->size(), 1u);
  EXPECT_EQ(second->front().response, "c");
  EXPECT_TRUE(second->front().done);
  EXPECT_TRUE(buffer.empty());
}

TEST(StreamLines, CarriageReturnsAndBlankLines) {
  std::string buffer;
  auto pieces = parse_generate_stream_lines(buffer, line("a") + "\r\n\n\r\n" + line("b") + "\n");
  ASSERT_TRUE(pieces.ok()) << pieces.error_text();
  EXPECT_EQ(texts(pieces.value()), (std::vector<std::string>{"a", "b"}));
}

TEST(StreamLines, ByteByByteDeliveryDecodesEachLineOnce) {
  const std::string body = line("x") + "\n" + line("é") + "\n";
  std::string buffer;
  std::vector<std::string> seen;
  for (char c : body) {
    auto pieces = parse_generate_stream_lines(buffer, std::string_view(&c, 1));
    ASSERT_TRUE(pieces.ok());
    for (auto& text : texts(pieces.value())) seen.push_back(text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "é"}));
}

TEST(StreamLines, BadLinesFailWithTheReaderText) {
  struct Case {
    std::string body;
    std::string error_start;
  };
  const Case cases[] = {
      {"   \n", "Invalid Ollama stream response: "},
      {R"({"response":"a"})" "\n", "Invalid Ollama stream response: missing field `done`"},
      {line("a") + "\nnot json\n", "Invalid Ollama stream response: "},
  };
  for (const auto& c : cases) {
    std::string buffer;
    auto pieces = parse_generate_stream_lines(buffer, c.body);
    ASSERT_FALSE(pieces.ok()) << c.body;
    EXPECT_TRUE(pieces.error_text().starts_with(c.error_start)) << pieces.error_text();
  }
}

TEST(StreamLines, FlushDecodesTheUnterminatedRemainder) {
  std::string buffer;
  ASSERT_TRUE(parse_generate_stream_lines(buffer, line("end", true) + "\r").ok());
  auto rest = flush_generate_stream(buffer);
  ASSERT_TRUE(rest.ok()) << rest.error_text();
  EXPECT_EQ(texts(rest.value()), std::vector<std::string>{"end"});
  EXPECT_TRUE(buffer.empty());
  auto nothing = flush_generate_stream(buffer);
  ASSERT_TRUE(nothing.ok());
  EXPECT_TRUE(nothing->empty());

  buffer = "{broken";
  EXPECT_FALSE(flush_generate_stream(buffer).ok());
}

}  // namespace
}  // namespace tavrelo::ollama
