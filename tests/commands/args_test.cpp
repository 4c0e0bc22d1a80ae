#include "commands/args.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commands/json_shape_error.h"

// A record of another area, decoded through the overload point.
namespace tavrelo::sample_area {

struct Size {
  std::int64_t width = 0;
};

Result<Size> decode_arg(const Json& value, std::type_identity<Size>) {
  if (!value.is_object()) return Error{commands::invalid_type_message(value, "struct Size")};
  if (!value.contains("width")) return Error{"missing field `width`"};
  auto width = commands::decode_arg(value["width"], std::type_identity<std::int64_t>{});
  if (!width) return width.error();
  return Size{*width};
}

// A record described for the strict reader.
struct PasswordOptions {
  std::int64_t length = 0;
  bool symbols = false;
};

}  // namespace tavrelo::sample_area

template <>
struct tavrelo::json::RecordTraits<tavrelo::sample_area::PasswordOptions> {
  static constexpr std::string_view name = "PasswordOptions";
  static auto fields() {
    using tavrelo::sample_area::PasswordOptions;
    return std::make_tuple(json::field("length", &PasswordOptions::length),
                           json::defaulted_field("symbols", &PasswordOptions::symbols, true));
  }
};

namespace tavrelo::commands {
namespace {

using sample_area::Size;

TEST(Args, RecordsDecodeThroughTheirOwnOverload) {
  const Args args(
      "vault_generate_password",
      Json::parse(R"({"options": {"width": 12}, "many": [{"width": 1}, {"width": 2}], "bad": 3})"));
  auto one = args.required<Size>("options");
  ASSERT_TRUE(one.ok()) << one.error_text();
  EXPECT_EQ(one->width, 12);

  auto many = args.required<std::vector<Size>>("many");
  ASSERT_TRUE(many.ok()) << many.error_text();
  ASSERT_EQ(many->size(), 2u);
  EXPECT_EQ((*many)[1].width, 2);

  EXPECT_EQ(args.required<Size>("bad").error_text(),
            "invalid args `bad` for command `vault_generate_password`: invalid type: integer `3`, expected "
            "struct Size");
  auto absent = args.optional<Size>("missing");
  ASSERT_TRUE(absent.ok());
  EXPECT_FALSE(absent->has_value());
}

TEST(Args, RecordsDescribedForTheStrictReaderDecodeWithIt) {
  using sample_area::PasswordOptions;
  const Args args("vault_generate_password",
                  Json::parse(R"({"options": {"length": 16}, "bad": {"symbols": false},
                                                             "wrong": {"length": "16"}})"));
  auto options = args.required<PasswordOptions>("options");
  ASSERT_TRUE(options.ok()) << options.error_text();
  EXPECT_EQ(options->length, 16);
  EXPECT_TRUE(options->symbols);
  EXPECT_EQ(args.required<PasswordOptions>("bad").error_text(),
            "invalid args `bad` for command `vault_generate_password`: missing field `length`");
  EXPECT_EQ(args.required<PasswordOptions>("wrong").error_text(),
            "invalid args `wrong` for command `vault_generate_password`: invalid type: string \"16\", "
            "expected i64");
}

TEST(Args, ListsOfNumbersAndAnyJson) {
  const Args args("speech_append_audio_samples",
                  Json::parse(R"({"samples": [0.5, -1, 2], "ids": [3, 4], "policiesJson": null})"));
  EXPECT_EQ(*args.required<std::vector<double>>("samples"), (std::vector<double>{0.5, -1.0, 2.0}));
  EXPECT_EQ(*args.required<std::vector<std::int64_t>>("ids"), (std::vector<std::int64_t>{3, 4}));
  EXPECT_EQ(args.required<std::vector<std::int64_t>>("samples").error_text(),
            "invalid args `samples` for command `speech_append_audio_samples`: invalid type: floating point "
            "`0.5`, expected i64");
  // Null is a value for a required Json argument; only a missing member fails.
  EXPECT_EQ(*args.required<Json>("policiesJson"), Json(nullptr));
  EXPECT_FALSE(args.required<Json>("absent").ok());
}

}  // namespace
}  // namespace tavrelo::commands
