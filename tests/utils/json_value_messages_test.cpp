#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "utils/json_reader.h"
#include "utils/json_value_text.h"

namespace tavrelo::json {
namespace {

using DecodeError = std::function<std::string(const Json&)>;

// The decoder's error text, or "accepted" when the value decodes.
template <typename T>
DecodeError error_of() {
  return [](const Json& value) {
    auto decoded = read_value<T>(value);
    return decoded.ok() ? std::string("accepted") : decoded.error_text();
  };
}

struct ShapeCase {
  const char* json;
  DecodeError decode;
  std::string expected;
};

TEST(JsonValueMessages, WrongShapesUseTheReadersMessages) {
  const std::vector<ShapeCase> cases = {
      {"5", error_of<std::string>(), "invalid type: integer `5`, expected a string"},
      {"-3", error_of<std::string>(), "invalid type: integer `-3`, expected a string"},
      {R"("x")", error_of<std::int64_t>(), R"(invalid type: string "x", expected i64)"},
      {"null", error_of<bool>(), "invalid type: null, expected a boolean"},
      {"1.5", error_of<std::uint32_t>(), "invalid type: floating point `1.5`, expected u32"},
      {"1.0", error_of<std::int64_t>(), "invalid type: floating point `1.0`, expected i64"},
      {"{}", error_of<std::vector<std::int64_t>>(), "invalid type: map, expected a sequence"},
      {"[]", error_of<std::string>(), "invalid type: sequence, expected a string"},
      {"true", error_of<double>(), "invalid type: boolean `true`, expected f64"},
      {"false", error_of<std::string>(), "invalid type: boolean `false`, expected a string"},
      {R"("1")", error_of<double>(), R"(invalid type: string "1", expected f64)"},
      {"0", error_of<bool>(), "invalid type: integer `0`, expected a boolean"},
      {R"("a\"b\\c\n\t\r\u0000\u0001\u007f\u0085é")", error_of<bool>(),
       R"(invalid type: string "a\"b\\c\n\t\r\0\u{1}\u{7f}\u{85}é", expected a boolean)"},
      // The first failing element is reported by its own message.
      {R"([1, "x", true])", error_of<std::vector<std::int64_t>>(),
       R"(invalid type: string "x", expected i64)"},
      {"[1.5, null]", error_of<std::vector<double>>(), "invalid type: null, expected f64"},
      {"5", error_of<std::vector<double>>(), "invalid type: integer `5`, expected a sequence"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.decode(Json::parse(c.json)), c.expected) << c.json;
  }
}

TEST(JsonValueMessages, NumbersMustFitTheirType) {
  const std::vector<ShapeCase> cases = {
      {"-1", error_of<std::uint32_t>(), "invalid value: integer `-1`, expected u32"},
      {"4294967296", error_of<std::uint32_t>(), "invalid value: integer `4294967296`, expected u32"},
      {"4294967295", error_of<std::uint32_t>(), "accepted"},
      {"0", error_of<std::uint32_t>(), "accepted"},
      {"9223372036854775807", error_of<std::int64_t>(), "accepted"},
      {"-9223372036854775808", error_of<std::int64_t>(), "accepted"},
      {"9223372036854775808", error_of<std::int64_t>(),
       "invalid value: integer `9223372036854775808`, expected i64"},
      {"3.4e38", error_of<float>(), "accepted"},
      {"1e39", error_of<float>(),
       "invalid value: floating point `1000000000000000000000000000000000000000.0`, expected f32"},
      {"-1e39", error_of<float>(),
       "invalid value: floating point `-1000000000000000000000000000000000000000.0`, expected f32"},
      {"1e39", error_of<double>(), "accepted"},
      // Beyond u64 the number is read as a float.
      {"18446744073709551616", error_of<std::int64_t>(),
       "invalid type: floating point `18446744073709552000.0`, expected i64"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.decode(Json::parse(c.json)), c.expected) << c.json;
  }
}

TEST(JsonValueMessages, ValuesBuiltInCodeDecodeLikeParsedOnes) {
  // Json(7) is stored as a signed integer; Json(7u) as unsigned: both are the integer 7.
  EXPECT_EQ(*read_value<std::uint32_t>(Json(7)), 7u);
  EXPECT_EQ(*read_value<std::int64_t>(Json(7u)), 7);
  EXPECT_EQ(error_of<std::uint32_t>()(Json(-7)), "invalid value: integer `-7`, expected u32");
  EXPECT_EQ(*read_value<double>(Json(-7)), -7.0);
  EXPECT_EQ(*read_value<std::vector<double>>(Json::parse("[1, 2.5]")),
            (std::vector<double>{1.0, 2.5}));
  EXPECT_EQ(*read_value<Json>(Json(nullptr)), Json(nullptr));
}

TEST(JsonValueMessages, FloatsPrintShortestPositionalWithADecimal) {
  const std::vector<std::pair<double, std::string>> cases = {
      {1.0, "1.0"},
      {1.5, "1.5"},
      {0.1, "0.1"},
      {-2.0, "-2.0"},
      {-0.0, "-0.0"},
      {100.0, "100.0"},
      {123456.789, "123456.789"},
      {1e21, "1000000000000000000000.0"},
      {1e-7, "0.0000001"},
      {1.25e-3, "0.00125"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(float_text(value), text) << text;
  }
}

}  // namespace
}  // namespace tavrelo::json
