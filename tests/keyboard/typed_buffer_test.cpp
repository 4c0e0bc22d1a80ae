#include "keyboard/typed_buffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "utils/utf8.h"

namespace tavrelo::keyboard {
namespace {

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(TypedBuffer, KeepsTheLastTwoHundredBytesCutAtCharacterBoundaries) {
  struct Case {
    std::string typed;
    std::size_t min_bytes;
    std::string expected_tail;
  };
  const Case cases[] = {
      {repeat("a", 249) + "z", 200, repeat("a", 199) + "z"},
      // Two-byte characters straddling the cut: 199 or 200 bytes, never half a character.
      {"x" + repeat("\xC3\xA9", 120), 199, repeat("\xC3\xA9", 100)},
      {repeat("\xC3\xA9", 120) + "x", 199, repeat("\xC3\xA9", 99) + "x"},
  };
  for (const Case& c : cases) {
    TypedBuffer buffer;
    buffer.append(c.typed);
    const std::string text = buffer.text();
    EXPECT_LE(text.size(), TypedBuffer::kMaxBytes);
    EXPECT_GE(text.size(), c.min_bytes);
    EXPECT_TRUE(utf8::is_valid(text));
    EXPECT_EQ(text, c.expected_tail);
  }
}

// The keyboard procedure keeps one snapshot and has each key fill it in place: what it holds
// after every key is what a fresh snapshot would hold, a longer earlier text and the front cut
// included, and a claim on it works as on a fresh one.
TEST(TypedBuffer, ASnapshotFilledInPlaceHoldsWhatAFreshOneWould) {
  TypedBuffer buffer;
  TypedBuffer twin;
  BufferSnapshot kept;
  const std::string keys[] = {repeat("a", 210), "b", "x", "\xC3\xA9"};
  for (int round = 0; round < 2; ++round) {
    for (const std::string& key : keys) {
      buffer.append(key, kept);
      const BufferSnapshot fresh = twin.append(key);
      EXPECT_EQ(kept.text, fresh.text);
      EXPECT_EQ(kept.appended_chars, fresh.appended_chars);
      EXPECT_EQ(kept.epoch, fresh.epoch);
    }
    EXPECT_EQ(buffer.take(), twin.take());
  }
  buffer.append("sig", kept);
  buffer.append(" ");
  EXPECT_EQ(buffer.claim(kept), std::optional<std::string>(" "));
}

TEST(TypedBuffer, BackspaceRemovesOneWholeCharacterAndLeavesAnEmptyBufferEmpty) {
  TypedBuffer buffer;
  buffer.remove_last_char();
  EXPECT_EQ(buffer.text(), "");
  buffer.append("ab\xF0\x9F\x98\x80");  // U+1F600, four bytes
  buffer.remove_last_char();
  EXPECT_EQ(buffer.text(), "ab");
}

TEST(TypedBuffer, ClaimReturnsWhatWasTypedAfterTheSnapshotAndEmptiesTheBuffer) {
  TypedBuffer buffer;
  const BufferSnapshot at_match = buffer.append("Hi sig");
  buffer.append(" ");
  buffer.append("\xC3\xA9");
  const auto typed_ahead = buffer.claim(at_match);
  ASSERT_TRUE(typed_ahead.has_value());
  EXPECT_EQ(*typed_ahead, " \xC3\xA9");
  EXPECT_EQ(buffer.text(), "");
  EXPECT_TRUE(buffer.holding());
}

TEST(TypedBuffer, AMatchIsStaleOnceTheBufferChangedOtherwiseThanByTyping) {
  for (auto change :
       {+[](TypedBuffer& b) { b.remove_last_char(); }, +[](TypedBuffer& b) { (void)b.take(); }}) {
    TypedBuffer buffer;
    const BufferSnapshot at_match = buffer.append("sig");
    change(buffer);
    EXPECT_FALSE(buffer.claim(at_match).has_value());
    EXPECT_FALSE(buffer.holding());
  }
}

HeldKey held_char(std::string text) {
  HeldKey key;
  key.vk = 'A';
  key.effect.text = text;
  key.replay = unicode_records(text);
  return key;
}

TEST(TypedBuffer, HeldKeysReplayAfterTheRetypedCharactersOneStepAtATime) {
  TypedBuffer buffer;
  EXPECT_FALSE(buffer.hold(held_char("x")));  // nothing is held without a claim
  const BufferSnapshot at_match = buffer.append("sig");
  buffer.append(" ");
  const auto typed_ahead = buffer.claim(at_match);
  ASSERT_TRUE(buffer.hold(held_char("s")));
  ASSERT_TRUE(buffer.hold(held_char("i")));

  buffer.end_claim(*typed_ahead);
  ASSERT_TRUE(buffer.begin_replay());
  EXPECT_FALSE(buffer.begin_replay());  // one replayer at a time
  std::string replayed;
  while (auto step = buffer.next_replay_step()) {
    ASSERT_EQ(step->records.size(), 2u);
    ASSERT_TRUE(step->snapshot.has_value());
    replayed = step->snapshot->text;
  }
  EXPECT_EQ(replayed, " si");
  EXPECT_EQ(buffer.text(), " si");
  // Until the three replayed key-downs have passed the hook, new keys are still held.
  EXPECT_TRUE(buffer.holding());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(buffer.consume_replayed());
  EXPECT_FALSE(buffer.consume_replayed());
  EXPECT_FALSE(buffer.holding());
}

HeldKey delivered_char(std::string text) {
  HeldKey key = held_char(std::move(text));
  key.delivered = true;
  return key;
}

std::string replay_all(TypedBuffer& buffer) {
  std::string replayed;
  if (!buffer.begin_replay()) return replayed;
  while (auto step = buffer.next_replay_step()) {
    if (step->snapshot) replayed = step->snapshot->text;
  }
  return replayed;
}

// Keys the application already has (typed there while a form of this program let them through)
// are erased with the keyword and typed again after the expansion; once the erase is done, such
// keys land after it and pass. An expansion that erased nothing leaves them where they are.
TEST(TypedBuffer, DeliveredKeysAreCountedForTheEraseAndTypedAgainOnlyWhenErased) {
  TypedBuffer buffer;
  const BufferSnapshot at_match = buffer.append(";hi");
  auto typed_ahead = buffer.claim(at_match);
  ASSERT_TRUE(buffer.hold(delivered_char("a")));
  ASSERT_TRUE(buffer.hold(held_char("b")));  // held back: never in the application
  ASSERT_TRUE(buffer.hold(delivered_char("\u00e9")));
  EXPECT_EQ(buffer.take_delivered_chars(), 2u);
  EXPECT_FALSE(buffer.hold(delivered_char("c")));  // after the erase: it is where it belongs
  EXPECT_EQ(buffer.take_delivered_chars(), 0u);
  buffer.end_claim(*typed_ahead);
  EXPECT_EQ(replay_all(buffer), "ab\u00e9");

  for (int i = 0; i < 3; ++i) (void)buffer.consume_replayed();
  const BufferSnapshot cancelled = buffer.append(";hi");
  typed_ahead = buffer.claim(cancelled);
  ASSERT_TRUE(buffer.hold(delivered_char("x")));
  ASSERT_TRUE(buffer.hold(held_char("y")));
  buffer.end_claim(*typed_ahead);  // the form was cancelled: no erase took "x"
  EXPECT_EQ(replay_all(buffer), "y");
}

// Enter typed right after a keyword can reach a terminal before the keys are held; an erase then
// would take the newline instead of the keyword. Such an edit spoils only its own claim.
TEST(TypedBuffer, AnEditDeliveredBeforeTheEraseLeavesTheClaimUnerased) {
  TypedBuffer buffer;
  auto typed_ahead = buffer.claim(buffer.append(";hi"));
  ASSERT_TRUE(buffer.hold(delivered_char("a")));
  ASSERT_TRUE(buffer.hold(held_char("b")));
  buffer.note_delivered_edit();
  EXPECT_EQ(buffer.take_delivered_chars(), std::nullopt);
  buffer.end_claim("");
  EXPECT_EQ(replay_all(buffer), "b") << "the delivered \"a\" stays where the application has it";

  (void)buffer.consume_replayed();
  typed_ahead = buffer.claim(buffer.append(";hi"));
  EXPECT_EQ(buffer.take_delivered_chars(), 0u) << "the next claim starts clean";
  buffer.note_delivered_edit();  // after the erase: lands after the expansion
  buffer.end_claim(*typed_ahead);
  EXPECT_FALSE(buffer.holding());
}

// A replayed key whose report never comes back would leave every later key held. A look that
// finds the hold moved, or a claim open (an input form can stay open for minutes), leaves it be;
// the next look that finds nothing moved since releases it, and the held keys replay.
TEST(TypedBuffer, AStalledHoldIsReleasedOnlyAfterALookFindsNothingMoved) {
  TypedBuffer buffer;
  std::uint64_t seen = 0;
  EXPECT_FALSE(buffer.release_stalled_hold(seen));  // nothing held

  const auto typed_ahead = buffer.claim(buffer.append("sig"));
  ASSERT_TRUE(buffer.hold(held_char("a")));
  EXPECT_FALSE(buffer.release_stalled_hold(seen));
  EXPECT_FALSE(buffer.release_stalled_hold(seen));  // the claim is open however long
  buffer.end_claim(*typed_ahead);

  ASSERT_TRUE(buffer.begin_replay());
  ASSERT_TRUE(buffer.next_replay_step().has_value());
  EXPECT_FALSE(buffer.next_replay_step().has_value());
  ASSERT_TRUE(buffer.hold(held_char("b")));         // typed while the replayed "a" is on its way
  EXPECT_FALSE(buffer.release_stalled_hold(seen));  // the replay moved since the last look
  EXPECT_TRUE(buffer.holding());

  // The report of "a" never comes.
  EXPECT_TRUE(buffer.release_stalled_hold(seen));
  EXPECT_TRUE(buffer.needs_replay_round());
  ASSERT_TRUE(buffer.begin_replay());
  const auto step = buffer.next_replay_step();
  ASSERT_TRUE(step && step->snapshot);
  EXPECT_EQ(step->snapshot->text, "ab");
  EXPECT_TRUE(buffer.consume_replayed());
  EXPECT_FALSE(buffer.holding());
  EXPECT_FALSE(buffer.release_stalled_hold(seen));
}

TEST(TypedBuffer, AReplayStopsWhenAReplayedKeyCompletesAnotherMatch) {
  TypedBuffer buffer;
  const auto first = buffer.claim(buffer.append("sig"));
  for (const char* ch : {" ", "s", "i", "g", " ", "x"}) ASSERT_TRUE(buffer.hold(held_char(ch)));
  buffer.end_claim(*first);
  ASSERT_TRUE(buffer.begin_replay());
  std::optional<BufferSnapshot> last;
  while (auto step = buffer.next_replay_step()) {
    last = step->snapshot;
    if (last->text.ends_with("sig")) {
      ASSERT_TRUE(buffer.claim(*last).has_value());
    }
  }
  // " x" is still held for after the second expansion.
  EXPECT_EQ(buffer.text(), "");
  EXPECT_TRUE(buffer.holding());
  buffer.end_claim("");
  ASSERT_TRUE(buffer.begin_replay());
  std::string rest;
  while (auto step = buffer.next_replay_step()) rest = step->snapshot->text;
  EXPECT_EQ(rest, " x");
}

using Claim = std::future<std::optional<std::string>>;

// A claim from the matcher's thread; true when it finished within a moment.
bool claim_finished_at_once(TypedBuffer& buffer, const BufferSnapshot& snapshot, Claim& claim) {
  claim = std::async(std::launch::async, [&buffer, snapshot] { return buffer.claim(snapshot); });
  return claim.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready;
}

// What a claim counts as typed ahead must already be on its way to the application, or the
// expansion's erase and paste could overtake it. A key the keyboard procedure is handling and a
// replayed key between the buffer and the application are both in between.
TEST(TypedBuffer, AClaimWaitsForTheKeyTheKeyboardProcedureIsHandling) {
  TypedBuffer buffer;
  const BufferSnapshot at_keyword = buffer.append("sig");
  Claim claim;
  {
    const auto key = buffer.begin_key();
    ASSERT_FALSE(buffer.holding());  // so the space goes into the buffer and on to the application
    EXPECT_FALSE(claim_finished_at_once(buffer, at_keyword, claim));
    buffer.append(" ");
  }
  EXPECT_EQ(claim.get(), " ");
}

TEST(TypedBuffer, AClaimWaitsUntilTheReplayedKeyItCountsHasBeenSent) {
  TypedBuffer buffer;
  const auto first = buffer.claim(buffer.append("sig"));
  for (const char* ch : {"s", "i", "g", " "}) ASSERT_TRUE(buffer.hold(held_char(ch)));
  buffer.end_claim(*first);
  ASSERT_TRUE(buffer.begin_replay());
  std::optional<BufferSnapshot> at_keyword;
  for (int i = 0; i < 3; ++i) at_keyword = buffer.next_replay_step()->snapshot;
  ASSERT_EQ(at_keyword->text, "sig");

  Claim claim;
  bool claimed_before_sent = false;
  const auto step = buffer.next_replay_step([&](const std::vector<platform::InputRecord>&) {
    claimed_before_sent = claim_finished_at_once(buffer, *at_keyword, claim);
  });
  ASSERT_TRUE(step.has_value());
  EXPECT_FALSE(claimed_before_sent);
  EXPECT_EQ(claim.get(), " ");
}

TEST(TypedBuffer, HeldKeyUpsAreSwallowedWithTheirKeyDowns) {
  TypedBuffer buffer;
  (void)buffer.claim(buffer.append("a"));
  ASSERT_TRUE(buffer.hold(held_char("b")));
  EXPECT_TRUE(buffer.take_held_key_up('A'));
  EXPECT_FALSE(buffer.take_held_key_up('A'));
  EXPECT_FALSE(buffer.take_held_key_up('C'));
}

TEST(TypedBuffer, ReplayedResetKeysDiscardTheBufferForTheHistory) {
  TypedBuffer buffer;
  (void)buffer.claim(buffer.append("sig"));
  HeldKey enter;
  enter.vk = 13;
  enter.effect.kind = KeyEffect::Kind::reset;
  enter.replay = {platform::InputRecord::key(13, false), platform::InputRecord::key(13, true)};
  ASSERT_TRUE(buffer.hold(held_char("hello")));
  ASSERT_TRUE(buffer.hold(enter));
  buffer.end_claim("");
  ASSERT_TRUE(buffer.begin_replay());
  ASSERT_TRUE(buffer.next_replay_step().has_value());
  auto reset = buffer.next_replay_step();
  ASSERT_TRUE(reset.has_value());
  EXPECT_EQ(reset->discarded, std::optional<std::string>("hello"));
  EXPECT_FALSE(reset->snapshot.has_value());
  EXPECT_FALSE(buffer.next_replay_step().has_value());
}

TEST(UnicodeRecords, CharactersOutsideTheBasicPlaneGoAsSurrogatePairsHighFirst) {
  const auto records = unicode_records("\xF0\x9F\x98\x80");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], platform::InputRecord::unicode_unit(0xD83D, false));
  EXPECT_EQ(records[1], platform::InputRecord::unicode_unit(0xD83D, true));
  EXPECT_EQ(records[2], platform::InputRecord::unicode_unit(0xDE00, false));
  EXPECT_EQ(records[3], platform::InputRecord::unicode_unit(0xDE00, true));
}

}  // namespace
}  // namespace tavrelo::keyboard
