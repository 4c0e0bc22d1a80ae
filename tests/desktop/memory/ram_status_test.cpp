#include "desktop/memory/ram_status.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "desktop/memory/speech_ram_threshold.h"
#include "utils/json_writer.h"

namespace tavrelo::memory {
namespace {

constexpr std::uint64_t kGib = 1ull << 30;

TEST(RamStatus, RoundsToOneDecimalAndThrottlesOnTheUnroundedPercentage) {
  struct Case {
    std::string name;
    platform::MemoryStatus memory;
    float threshold;
    std::string expected;
  };
  const Case cases[] = {
      {"13 of 16 GiB: 81.25 rounds up",
       {16 * kGib, 3 * kGib},
       80,
       R"({"percentage":81.3,"total_gb":16.0,"used_gb":13.0,"is_throttled":true})"},
      {"threshold 0 never throttles",
       {16 * kGib, 3 * kGib},
       0,
       R"({"percentage":81.3,"total_gb":16.0,"used_gb":13.0,"is_throttled":false})"},
      {"a negative threshold never throttles",
       {8 * kGib, 0},
       -1,
       R"({"percentage":100.0,"total_gb":8.0,"used_gb":8.0,"is_throttled":false})"},
      {"exactly at the threshold",
       {10 * kGib, 2 * kGib},
       80,
       R"({"percentage":80.0,"total_gb":10.0,"used_gb":8.0,"is_throttled":true})"},
      {"79.96 % shows 80.0 but stays below 80",
       {10000 * kGib, 2004 * kGib},
       80,
       R"({"percentage":80.0,"total_gb":10000.0,"used_gb":7996.0,"is_throttled":false})"},
      {"1.25 and 0.75 GiB round away from zero",
       {kGib * 5 / 4, kGib / 2},
       50,
       R"({"percentage":60.0,"total_gb":1.3,"used_gb":0.8,"is_throttled":true})"},
      {"no total counts as 0 %",
       {0, 0},
       0.001f,
       R"({"percentage":0.0,"total_gb":0.0,"used_gb":0.0,"is_throttled":false})"},
      {"more available than total",
       {4 * kGib, 5 * kGib},
       50,
       R"({"percentage":0.0,"total_gb":4.0,"used_gb":0.0,"is_throttled":false})"},
      {"a threshold above 100 is never reached",
       {8 * kGib, 0},
       150,
       R"({"percentage":100.0,"total_gb":8.0,"used_gb":8.0,"is_throttled":false})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(json::to_text(to_json(ram_status_of(c.memory, c.threshold))), c.expected) << c.name;
}

TEST(RamStatus, SpeechThresholdTextParsesAsAFloatOrKeepsTheDefault) {
  struct Case {
    std::optional<std::string> stored;
    float expected;
  };
  const Case cases[] = {
      {std::nullopt, 80.0f}, {"", 80.0f},    {"  ", 80.0f},   {"abc", 80.0f}, {"75%", 80.0f}, {"90", 90.0f},
      {" 85.5\n", 85.5f},    {"+70", 70.0f}, {"150", 150.0f}, {"-5", -5.0f},  {"1e1", 10.0f}, {"0", 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_speech_ram_threshold(c.stored), c.expected)
        << (c.stored ? '"' + *c.stored + '"' : "none");
}

}  // namespace
}  // namespace tavrelo::memory
