#include "commands/router/args.h"

#include "utils/json_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavrelo::sample_area {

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

TEST(Args, ARecordWithAKeyGivenTwiceIsRefusedWhenTheArgumentsKeepWhatWasWritten) {
  using sample_area::PasswordOptions;
  const std::string repeated = R"({"options": {"length": 8, "symbols": true, "length": 16}})";
  const Args as_written("vault_generate_password", json::parse_keeping_repeated_keys(repeated).value());
  EXPECT_EQ(as_written.required<PasswordOptions>("options").error_text(),
            "invalid args `options` for command `vault_generate_password`: duplicate field `length`");
  const Args parsed_only("vault_generate_password", Json::parse(repeated));
  EXPECT_EQ(parsed_only.required<PasswordOptions>("options")->length, 16) << "a parsed object keeps the last value";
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
