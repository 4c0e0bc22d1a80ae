#include <gtest/gtest.h>

#include <string>

#include "utils/json_field_change.h"
#include "utils/json_record.h"

namespace tavrelo {
namespace {

enum class Mode { Strict, Loose };

struct Item {
  std::string id;
  std::optional<std::uint64_t> size;
  std::uint32_t order = 0;
  bool operator==(const Item&) const = default;
};

struct Folder {
  std::string uuid;
  bool enabled = false;
  Mode mode = Mode::Strict;
  std::optional<std::string> description;
  std::int64_t sort_order = 0;
  std::vector<Item> items;
  bool operator==(const Folder&) const = default;
};

}  // namespace

template <>
struct json::EnumTraits<Mode> {
  static constexpr std::string_view name = "Mode";
  static constexpr std::array variants{Variant{Mode::Strict, "Strict"}, Variant{Mode::Loose, "Loose"}};
};

template <>
struct json::RecordTraits<Item> {
  static constexpr std::string_view name = "Item";
  static auto fields() {
    return std::make_tuple(field("id", &Item::id), field("size", &Item::size), field("order", &Item::order));
  }
};

template <>
struct json::RecordTraits<Folder> {
  static constexpr std::string_view name = "Folder";
  static auto fields() {
    return std::make_tuple(
        field("uuid", &Folder::uuid), field("enabled", &Folder::enabled), field("mode", &Folder::mode),
        field("description", &Folder::description).or_key("desc"),
        defaulted_field("sort_order", &Folder::sort_order, 7), defaulted_field("items", &Folder::items));
  }
};

namespace {

std::string error_of_folder(std::string_view text) {
  auto result = json::read_text<Folder>(text);
  return result.ok() ? "<read>" : result.error_text();
}

TEST(JsonReader, ReadsObjectSkippingUnknownKeysAndFillingDefaults) {
  auto folder = json::read_text<Folder>(
      R"({"uuid":"u1","extra":{"deep":[1,{"x":null}]},"enabled":true,"mode":"Loose","desc":null})");
  ASSERT_TRUE(folder.ok()) << folder.error_text();
  EXPECT_EQ(*folder, (Folder{"u1", true, Mode::Loose, std::nullopt, 7, {}}));
}

TEST(JsonReader, ReadsArrayFormInDeclarationOrderWithTrailingDefaultsLeftOut) {
  auto folder = json::read_text<Folder>(R"(["u2", false, {"Strict": null}, "d", -3])");
  ASSERT_TRUE(folder.ok()) << folder.error_text();
  EXPECT_EQ(*folder, (Folder{"u2", false, Mode::Strict, "d", -3, {}}));

  auto items = json::read_text<std::vector<Item>>(
      R"( [ ["a", null, 0], {"order": 4294967295, "id": "b", "size": 18446744073709551615} ] )");
  ASSERT_TRUE(items.ok()) << items.error_text();
  EXPECT_EQ(*items, (std::vector<Item>{{"a", std::nullopt, 0}, {"b", 18446744073709551615u, 4294967295u}}));
}

struct ErrorCase {
  const char* text;
  const char* message;
};

TEST(JsonReader, ErrorTextsNameTheProblemAndThePosition) {
  const ErrorCase cases[] = {
      {R"({"uuid":"u","mode":"Strict"})", "missing field `enabled` at line 1 column 28"},
      {"{\"uuid\":\"u\",\n\"enabled\":true\n}", "missing field `mode` at line 3 column 1"},
      {R"({"uuid":"u","uuid":"v"})", "duplicate field `uuid` at line 1 column 18"},
      {R"({"desc":"a","description":"b"})", "duplicate field `description` at line 1 column 25"},
      {R"({"mode":"Fast"})", "unknown variant `Fast`, expected `Strict` or `Loose` at line 1 column 14"},
      {R"({"mode":{"Loose":1}})", "invalid type: integer `1`, expected unit variant at line 1 column 18"},
      {R"({"mode":7})", "invalid type: integer `7`, expected enum Mode at line 1 column 9"},
      {R"({"enabled":1})", "invalid type: integer `1`, expected a boolean at line 1 column 12"},
      {R"({"uuid":false})", "invalid type: boolean `false`, expected a string at line 1 column 13"},
      {R"("x\"y")", R"(invalid type: string "x\"y", expected struct Folder at line 1 column 6)"},
      {R"({"sort_order":1.5})", "invalid type: floating point `1.5`, expected i64 at line 1 column 17"},
      {R"({"sort_order":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 33"},
      {R"({"items":[["a",-1,0]]})", "invalid value: integer `-1`, expected u64 at line 1 column 17"},
      {R"({"items":[["a",null,4294967296]]})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 30"},
      {R"({"items":[["a",null]]})",
       "invalid length 2, expected struct Item with 3 elements at line 1 column 20"},
      {R"({"items":[["a",null,1,2]]})",
       "invalid length 4, expected fewer elements in array at line 1 column 24"},
      {R"({"items":{}})", "invalid type: map, expected a sequence at line 1 column 10"},
      {R"({"uuid":"u"} x)", "trailing characters at line 1 column 14"},
      {"",
       "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line "
       "1 column 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of_folder(c.text), c.message) << c.text;
}

TEST(JsonReader, SyntaxErrorsDoNotRepeatTheDocumentText) {
  auto error = error_of_folder(R"({"uuid":"secret-value)");
  EXPECT_EQ(error.find("secret"), std::string::npos) << error;
  EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

TEST(JsonReader, NestingLimitAppliesInsideSkippedValues) {
  // The record's object is the first level; the skipped value brings the rest.
  auto nested = [](std::size_t levels) {
    return R"({"ignored":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
  };
  const auto deepest_allowed = nested(json::kMaxDepth);
  EXPECT_EQ(error_of_folder(deepest_allowed),
            "missing field `uuid` at line 1 column " + std::to_string(deepest_allowed.size()));
  const auto column_of_refused_bracket = std::string(R"({"ignored":)").size() + json::kMaxDepth;
  EXPECT_EQ(error_of_folder(nested(json::kMaxDepth + 1)),
            "recursion limit exceeded at line 1 column " + std::to_string(column_of_refused_bracket));
}

TEST(JsonReader, ParsedValuesGiveTheSameTextsWithoutPosition) {
  auto read = [](const char* text) {
    auto result = json::read_value<Folder>(Json::parse(text));
    return result.ok() ? "<read>" : result.error_text();
  };
  EXPECT_EQ(read(R"({"uuid":"u","enabled":true})"), "missing field `mode`");
  EXPECT_EQ(read(R"({"uuid":"u","enabled":"yes"})"), R"(invalid type: string "yes", expected a boolean)");
  EXPECT_EQ(read(R"({"uuid":"u","enabled":true,"mode":"Loose"})"), "<read>");
}

TEST(JsonWriter, WritesEveryFieldInDeclarationOrderAndReadsBack) {
  const Folder folder{"u", true, Mode::Loose, std::nullopt, 2, {{"i", std::nullopt, 1}}};
  const auto text = json::to_text(json::write_value(folder));
  EXPECT_EQ(text, R"({"uuid":"u","enabled":true,"mode":"Loose","description":null,"sort_order":2,)"
                  R"("items":[{"id":"i","size":null,"order":1}]})");
  auto back = json::read_text<Folder>(json::to_text(json::write_value(folder), json::Layout::Pretty));
  ASSERT_TRUE(back.ok()) << back.error_text();
  EXPECT_EQ(*back, folder);
}

TEST(JsonWriter, ReplacesInvalidUtf8InsteadOfFailing) {
  EXPECT_EQ(json::to_text(Json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

TEST(JsonParse, KeepsStrictnessAndReturnsAValue) {
  auto value = json::parse(R"( {"b":1,"a":[true,null,"x"],"b":2} )");
  ASSERT_TRUE(value.ok()) << value.error_text();
  EXPECT_EQ(value->dump(), R"({"b":2,"a":[true,null,"x"]})");
  EXPECT_EQ(json::parse("[1] [2]").error_text(), "trailing characters at line 1 column 5");
}

TEST(JsonParse, ArgumentsKeepARepeatedKeySoThatTheirRecordRefusesIt) {
  auto arguments =
      json::parse_keeping_repeated_keys(R"({"input":{"id":"a","order":1,"id":"b"},"n":1,"n":2})");
  ASSERT_TRUE(arguments.ok()) << arguments.error_text();
  EXPECT_EQ(arguments->dump(), R"({"input":{"id":"a","order":1,"id":"b"},"n":1,"n":2})");
  EXPECT_EQ((*arguments)["n"], 1);
  EXPECT_EQ(json::read_value<Item>(arguments->at("input")).error_text(), "duplicate field `id`");
  EXPECT_EQ(json::parse_keeping_repeated_keys("{\"a\":").error_text(), json::parse("{\"a\":").error_text());
}

TEST(JsonFieldChange, MissingKeepsNullClearsAValueSets) {
  const auto applied = [](std::string_view text) {
    auto change = json::read_text<std::map<std::string, json::FieldChange<std::string>>>(text);
    EXPECT_TRUE(change.ok()) << change.error_text();
    const auto found = change->find("due");
    const json::FieldChange<std::string> due =
        found == change->end() ? json::FieldChange<std::string>() : found->second;
    return due.applied_to("stored");
  };
  EXPECT_EQ(applied("{}"), "stored");
  EXPECT_EQ(applied(R"({"due":null})"), std::nullopt);
  EXPECT_EQ(applied(R"({"due":""})"), "");
  EXPECT_EQ(applied(R"({"due":"2025-01-01"})"), "2025-01-01");
  EXPECT_EQ(json::read_text<json::FieldChange<std::string>>("5").error_text(),
            "invalid type: integer `5`, expected a string at line 1 column 1");
}

TEST(JsonMap, ReadsAnyKeysAndRefusesWrongValues) {
  using Counts = std::map<std::string, std::uint32_t>;
  auto counts = json::read_text<Counts>(R"({"b":2,"a":1,"b":3})");
  ASSERT_TRUE(counts.ok()) << counts.error_text();
  EXPECT_EQ(*counts, (Counts{{"a", 1}, {"b", 3}}));
  EXPECT_EQ(json::to_text(json::write_value(*counts)), R"({"a":1,"b":3})");
  EXPECT_EQ(json::read_text<Counts>(R"({"a":"1"})").error_text(),
            R"(invalid type: string "1", expected u32 at line 1 column 8)");
  EXPECT_EQ(json::read_text<Counts>("[]").error_text(),
            "invalid type: sequence, expected a map at line 1 column 1");
}

TEST(JsonEnum, NamesRoundTrip) {
  EXPECT_EQ(json::variant_name(Mode::Loose), "Loose");
  EXPECT_EQ(json::variant_from_name<Mode>("Strict"), Mode::Strict);
  EXPECT_EQ(json::variant_from_name<Mode>("strict"), std::nullopt);
}

}  // namespace
}  // namespace tavrelo
