#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "injection/key.h"
#include "injection/key_operations.h"
#include "support/key_timeline.h"

namespace tavrelo::clipboard {
namespace {

using testing::KeyTimeline;
using testing::release_all_lines;
using Lines = std::vector<std::string>;

Lines concat(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(KeyCodes, EveryKeyNameMapsToItsVirtualKey) {
  const std::vector<std::pair<std::string, platform::VirtualKey>> table = {
      {"space", 32},
      {"tab", 9},
      {"enter", 13},
      {"insert", 45},
      {"delete", 46},
      {"home", 36},
      {"end", 35},
      {"pageup", 33},
      {"pagedown", 34},
      {"up", 38},
      {"down", 40},
      {"left", 37},
      {"right", 39},
      {"escape", 27},
      {"esc", 27},
      {"printscreen", 44},
      {"print_screen", 44},
      {"pause", 19},
      {"numlock", 144},
      {"num_lock", 144},
      {"backspace", 8},
      {"windows", 91},
      {"win", 91},
      {"meta", 91},
      {"control", 162},
      {"ctrl", 162},
      {"alt", 164},
      {"shift", 160},
      {"f1", 112},
      {"f12", 123},
      {"a", 65},
      {"z", 90},
      {"0", 48},
      {"9", 57},
      {"F5", 116},
  };
  for (const auto& [name, code] : table) {
    const auto key = variable::key_from_name(name);
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(key_to_vk(*key), code) << name;
  }
}

TEST(KeyCodes, ExtendedFlagCoversNavigationWinNumLockAndRightCtrlAlt) {
  for (platform::VirtualKey key : {33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 91, 92, 144, 163, 165})
    EXPECT_TRUE(is_extended_key(key)) << key;
  for (platform::VirtualKey key : {8, 13, 16, 17, 18, 32, 44, 65, 93, 160, 162, 164})
    EXPECT_FALSE(is_extended_key(key)) << key;
}

// Where delivery is confirmed the whole text is one call without waits; otherwise each character
// is a call of its own, spaced.
TEST(KeyPrimitives, TypedTextSkipsCarriageReturnAndPressesEnterForLineFeed) {
  struct Case {
    bool confirms;
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {false,
       "a\r\nb",
       {"u+0061 u-0061", "wait 2", "v13", "wait 1", "^13", "wait 2", "u+0062 u-0062", "wait 2"}},
      {true, "a\r\nb", {"u+0061 u-0061 v13 ^13 u+0062 u-0062"}},
      {false, "\U0001F600", {"u+D83D u-D83D", "u+DE00 u-DE00", "wait 2"}},
      {true, "\U0001F600", {"u+D83D u-D83D u+DE00 u-DE00"}},
      {true, "\r", {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.confirms ? "confirmed: " : "queued: ") + test.text);
    KeyTimeline timeline;
    timeline.confirms = test.confirms;
    timeline.keys.type_text(test.text);
    EXPECT_EQ(timeline.lines(), test.lines);
  }
}

// Where each delivery is confirmed, input arrives in order without spacing: an erase and a
// chord go out with no wait between their keys, each in one call (a confirmed call costs a round
// trip), and a deliberate wait is still taken in full.
TEST(KeyPrimitives, ConfirmedDeliveryDropsThePacingButNotADeliberateWait) {
  for (const bool confirms : {false, true}) {
    SCOPED_TRACE(confirms ? "confirmed" : "queued");
    KeyTimeline timeline;
    timeline.confirms = confirms;
    erase_typed_chars(timeline.keys, 2);
    timeline.keys.paste_chord();
    timeline.keys.wait(std::chrono::milliseconds(40));
    std::vector<std::string> waits;
    for (const std::string& line : timeline.lines())
      if (line.starts_with("wait ")) waits.push_back(line);
    if (confirms) {
      EXPECT_EQ(waits, (Lines{"wait 40"}));
      EXPECT_EQ(timeline.call_sizes(), (std::vector<std::size_t>{4, 13, 4, 13, 13}));
    } else {
      EXPECT_EQ(waits, (Lines{"wait 1", "wait 2", "wait 1", "wait 2", "wait 15", "wait 2", "wait 2", "wait 2",
                              "wait 40"}));
      EXPECT_EQ(timeline.call_sizes(), (std::vector<std::size_t>{1, 1, 1, 1, 13, 1, 1, 1, 1, 13, 13}));
    }
  }
}

TEST(KeyPrimitives, RepeatedTapsGoInCallsOfAtMost128Taps) {
  KeyTimeline timeline;
  timeline.keys.tap_key_repeated(platform::vk::kLeft, 300);
  EXPECT_EQ(timeline.call_sizes(), (std::vector<std::size_t>{256, 256, 88}));
  const Lines lines = timeline.lines();
  EXPECT_TRUE(lines.front().starts_with("v37x ^37x v37x")) << "taps alternate down and up, extended";
  EXPECT_TRUE(timeline.clock->waits().empty()) << "no delay between taps";
}

TEST(KeyPrimitives, EraseBySelectionSendsNothingForZeroAndRestoresHeldModifiers) {
  KeyTimeline idle;
  idle.keys.erase_chars_by_selection(0);
  EXPECT_TRUE(idle.lines().empty());

  KeyTimeline timeline;
  timeline.held = {platform::vk::kLeftShift};
  timeline.keys.erase_chars_by_selection(2);
  EXPECT_EQ(timeline.lines(),
            (Lines{"^160", "wait 5", "v16 v37x ^37x v37x ^37x ^16 v8 ^8", "wait 5", "v160"}));
}

struct OperationCase {
  std::string name;
  std::set<platform::VirtualKey> held;
  std::function<void(KeySender&)> run;
  Lines expected;
};

class KeyOperations : public ::testing::TestWithParam<OperationCase> {};

TEST_P(KeyOperations, SendExactlyTheseRecordsAndWaits) {
  KeyTimeline timeline;
  timeline.held = GetParam().held;
  GetParam().run(timeline.keys);
  EXPECT_EQ(timeline.lines(), GetParam().expected);
}

const std::vector<Key> kCtrlShift = {Key::Ctrl, Key::Shift};

INSTANTIATE_TEST_SUITE_P(
    Table, KeyOperations,
    ::testing::Values(
        OperationCase{"EraseZeroStillReleasesAndWaits",
                      {platform::vk::kLeftControl},
                      [](KeySender& keys) { erase_typed_chars(keys, 0); },
                      concat({"^162", "wait 5", "wait 15"}, release_all_lines())},
        OperationCase{"EraseTwo",
                      {},
                      [](KeySender& keys) { erase_typed_chars(keys, 2); },
                      concat({"v8", "wait 1", "^8", "wait 2", "v8", "wait 1", "^8", "wait 2", "wait 15"},
                             release_all_lines())},
        OperationCase{"EnterWithUserHoldingCtrlAndShift",
                      {platform::vk::kLeftControl, platform::vk::kLeftShift},
                      [](KeySender& keys) { press_key(keys, Key::Enter); },
                      concat({"^160", "^162", "wait 5", "v13", "wait 1", "^13"}, release_all_lines())},
        OperationCase{"ChordCtrlShiftV",
                      {},
                      [](KeySender& keys) { press_chord(keys, kCtrlShift, Key::V); },
                      concat({"v162", "wait 2", "v160", "wait 2", "v86", "wait 1", "^86", "^160", "wait 2",
                              "^162", "wait 2"},
                             release_all_lines())},
        OperationCase{"CaretLeftThree",
                      {},
                      [](KeySender& keys) { move_caret_left(keys, 3); },
                      concat({"v37x ^37x v37x ^37x v37x ^37x", "wait 5"}, release_all_lines())},
        OperationCase{"CaretByNegativeOffsetGoesLeft",
                      {},
                      [](KeySender& keys) { move_caret_by_keys(keys, -1); },
                      concat({"v37x ^37x", "wait 5"}, release_all_lines())},
        OperationCase{"CaretByPositiveOffsetGoesRight",
                      {},
                      [](KeySender& keys) { move_caret_by_keys(keys, 2); },
                      concat({"v39x ^39x v39x ^39x", "wait 5"}, release_all_lines())},
        OperationCase{
            "CopyChord",
            {},
            [](KeySender& keys) { keys.send_copy_chord(); },
            concat({"v17", "wait 2", "v67", "wait 2", "^67", "wait 2", "^17"}, release_all_lines())},
        OperationCase{
            "PasteChordReleasesHeldAltFirst",
            {platform::vk::kRightAlt},
            [](KeySender& keys) { keys.paste_chord(); },
            concat(concat({"^165x", "wait 5", "v162", "wait 2", "v86", "wait 2", "^86", "wait 2", "^162"},
                          release_all_lines()),
                   release_all_lines())}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavrelo::clipboard
