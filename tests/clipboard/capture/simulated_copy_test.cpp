#include "clipboard/capture/simulated_copy.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/virtual_time_clock.h"

namespace tavrelo::clipboard::tests {
namespace {

using platform::InputRecord;

// Records every call; the call numbered `refused` (from 0) is not taken.
class RecordingInjection final : public platform::InputInjection {
 public:
  std::uint32_t send_input(std::span<const InputRecord> records) override {
    const bool refuse = refused && calls.size() == *refused;
    calls.emplace_back(records.begin(), records.end());
    return refuse ? 0 : static_cast<std::uint32_t>(records.size());
  }
  std::optional<std::size_t> refused;
  std::vector<std::vector<InputRecord>> calls;
};

TEST(SimulatedCopy, SendsTheFourEventsOneCallEachThenWaits) {
  RecordingInjection injection;
  tavrelo::testing::VirtualTimeClock clock;
  ASSERT_TRUE(simulate_copy(injection, clock).ok());
  const auto own = [](InputRecord record) {
    record.extra_info = platform::kOwnInputMark;  // the listener does not take them for typing
    return record;
  };
  const std::vector<std::vector<InputRecord>> expected = {{own(InputRecord::key(162, false))},
                                                          {own(InputRecord::key(67, false))},
                                                          {own(InputRecord::key(67, true))},
                                                          {own(InputRecord::key(162, true))}};
  EXPECT_EQ(injection.calls, expected);
  EXPECT_EQ(clock.waits(), std::vector<Clock::Duration>{std::chrono::milliseconds(150)});
}

TEST(SimulatedCopy, ARefusedEventEndsItThere) {
  for (std::size_t refused = 0; refused < 4; ++refused) {
    RecordingInjection injection;
    injection.refused = refused;
    tavrelo::testing::VirtualTimeClock clock;
    const auto result = simulate_copy(injection, clock);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error_text(), "SimulateError");
    EXPECT_EQ(injection.calls.size(), refused + 1) << "no event after the refused one";
    EXPECT_TRUE(clock.waits().empty());
  }
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
