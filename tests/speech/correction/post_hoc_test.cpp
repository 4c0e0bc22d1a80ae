#include <gtest/gtest.h>

#include "speech/correction/post_hoc_metrics.h"
#include "speech/correction/post_hoc_tracker.h"
#include "speech/dictionary/dictionary_store.h"
#include "speech/speech_commands_fixture.h"
#include "speech/text/characters.h"

namespace tavrelo::speech {
namespace {

using namespace std::chrono_literals;

constexpr platform::WindowHandle kNotepad = 0x51;
constexpr std::optional<char32_t> kNoCharacter;

// A tracker on a manual clock whose finished watches are kept for the test.
class PostHocTrackerTest : public ::testing::Test {
 public:
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::vector<PostHocSession> finished_;
  PostHocTracker tracker_{clock_,
                          [this](PostHocSession session) { finished_.push_back(std::move(session)); }};

  void type(std::u32string_view text, platform::WindowHandle window = kNotepad) {
    for (const char32_t c : text) tracker_.track_keystroke(c, false, false, window);
  }
  void backspace(int times) {
    for (int i = 0; i < times; ++i) tracker_.track_keystroke(kNoCharacter, true, false, kNotepad);
  }
  void press_delete(int times) {
    for (int i = 0; i < times; ++i) tracker_.track_keystroke(kNoCharacter, false, true, kNotepad);
  }
};

TEST_F(PostHocTrackerTest, CountsTypedTextAndBackspacesIntoTheDictation) {
  tracker_.start("please send the report", 7, kNotepad);
  backspace(3);
  type(U"reporz");
  backspace(1);
  type(U"t");
  press_delete(2);
  type(U"\x01\u0085");  // control characters are ignored
  type(U"\n");
  ASSERT_EQ(finished_.size(), 1u);
  const PostHocSession& session = finished_[0];
  EXPECT_EQ(session.typed_text, U"report");
  EXPECT_EQ(session.backspaces_beyond, 3u);
  EXPECT_EQ(session.other_edits, 2u);
  EXPECT_EQ(session.words, (std::vector<std::string>{"please", "send", "the", "report"}));
  EXPECT_FALSE(tracker_.active());
}

TEST_F(PostHocTrackerTest, TheWatchEndsOnItsFinishingEvents) {
  struct Case {
    const char* name;
    std::function<void(PostHocTrackerTest&)> event;
    std::size_t typed_before_finish;
  };
  const Case cases[] = {
      {"tab", [](PostHocTrackerTest& t) { t.type(U"ab\t"); }, 2},
      {"carriage return", [](PostHocTrackerTest& t) { t.type(U"a\r"); }, 1},
      {"focus change",
       [](PostHocTrackerTest& t) {
         t.type(U"ab");
         t.type(U"c", 0x99);
       },
       2},
      {"window passed",
       [](PostHocTrackerTest& t) {
         t.type(U"a");
         t.clock_->advance(12s + 1ms);
         t.type(U"b");
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    finished_.clear();
    tracker_.start("gitub is nice", 1, kNotepad);
    c.event(*this);
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0].typed_text.size(), c.typed_before_finish);
  }
}

TEST_F(PostHocTrackerTest, KeysWithinTheWindowOrWithUnknownWindowsKeepWatching) {
  tracker_.start("gitub is nice", 1, kNotepad);
  clock_->advance(12s);
  type(U"a", 0);
  EXPECT_TRUE(finished_.empty());
  EXPECT_TRUE(tracker_.active());
}

TEST_F(PostHocTrackerTest, ANewDictationFinishesTheRunningWatchAndTextWithoutWordsStartsNothing) {
  tracker_.start("first text", 1, kNotepad);
  tracker_.start(" ... ", 2, kNotepad);
  tracker_.start("   ", 3, kNotepad);
  EXPECT_TRUE(finished_.empty());
  tracker_.start("second text", 4, kNotepad);
  ASSERT_EQ(finished_.size(), 1u);
  EXPECT_EQ(finished_[0].history_id, 1);
}

PostHocSession dictated(std::string text, std::u32string typed, std::uint64_t backspaces = 0,
                        std::uint64_t deletes = 0) {
  PostHocSession session;
  session.words = clean_words(text);
  session.injected_text = std::move(text);
  session.typed_text = std::move(typed);
  session.backspaces_beyond = backspaces;
  session.other_edits = deletes;
  return session;
}

TEST(PostHocMetrics, MeasuresEditsAndLearnsOnlyRetypedWords) {
  struct Case {
    const char* name;
    PostHocSession session;
    double edit_rate;
    bool corrected;
    std::uint64_t edits;
    std::optional<std::pair<std::string, std::string>> learned;
  };
  const Case cases[] = {
      {"untouched", dictated("please send the report", U""), 0.0, false, 0, std::nullopt},
      {"retyped the same word", dictated("please send the report", U"report", 3), 9.0 / 22 * 100, true, 9,
       std::nullopt},
      {"deletes only", dictated("please send the report", U"", 0, 4), 4.0 / 22 * 100, false, 4, std::nullopt},
      {"too short to learn", dictated("please send the report", U"ok"), 2.0 / 22 * 100, true, 2,
       std::nullopt},
      {"misheard word", dictated("gitub is nice", U"GitHub"), 6.0 / 13 * 100, true, 6,
       std::pair<std::string, std::string>{"gitub", "GitHub"}},
      {"capped at 100", dictated("hi there", U"completely different text"), 100.0, true, 25,
       std::pair<std::string, std::string>{"there", "completely different text"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PostHocMetrics metrics = measure_post_hoc_edits(c.session);
    EXPECT_DOUBLE_EQ(metrics.edit_rate, c.edit_rate);
    EXPECT_EQ(metrics.user_corrected, c.corrected);
    EXPECT_EQ(metrics.edits_count, c.edits);
    const auto learned = post_hoc_correction(c.session);
    ASSERT_EQ(learned.has_value(), c.learned.has_value());
    if (learned) {
      EXPECT_EQ(learned->heard, c.learned->first);
      EXPECT_EQ(learned->typed, c.learned->second);
    }
  }
}

class PostHocStorageTest : public tests::SpeechCommandsTest {
 protected:
  std::int64_t dictation_row() {
    add_history("dictation", now_ms());
    return std::stoll(column("SELECT max(id) FROM speech_history").at(0));
  }
};

TEST_F(PostHocStorageTest, FinishingWritesTheRowAndLearnsTheEntryOnce) {
  const std::int64_t id = dictation_row();
  update_speech_post_hoc_metrics(dictated("gitub is nice", U"GitHub"));  // no row: learns only
  PostHocSession session = dictated("gitub is nice", U"GitHub");
  session.history_id = id;
  ASSERT_TRUE(upsert_dictionary_entry("other", "Other", false, 1.0, std::nullopt));
  update_speech_post_hoc_metrics(session);

  EXPECT_EQ(column("SELECT word || '>' || replacement || '>' || is_auto || '>' || original_heard "
                   "FROM speech_dictionary WHERE word = 'gitub'"),
            std::vector<std::string>{"gitub>GitHub>1>gitub"});
  EXPECT_EQ(column("SELECT round(edit_rate, 2) || ' ' || user_corrected || ' ' || edits_count FROM "
                   "speech_history WHERE id = " +
                   std::to_string(id)),
            std::vector<std::string>{"46.15 1 6"});
}

TEST_F(PostHocStorageTest, AKnownHeardWordIsNotLearnedAgain) {
  ASSERT_TRUE(upsert_dictionary_entry("GITUB", "Git Hub", false, 1.0, std::nullopt));
  update_speech_post_hoc_metrics(dictated("gitub is nice", U"GitHub"));
  EXPECT_EQ(column("SELECT replacement FROM speech_dictionary"), std::vector<std::string>{"Git Hub"});
}

}  // namespace
}  // namespace tavrelo::speech
