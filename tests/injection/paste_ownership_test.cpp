#include <gtest/gtest.h>

#include "injection/text_injection.h"
#include "paste_fixture.h"
#include "platform/clipboard_access.h"
#include "platform/clipboard_formats.h"

// Another program copying while a paste is under way: the paste chord must never paste its
// content, and the restore must never overwrite it with older content. One moment is left out on
// purpose: between the last check, right before V is sent, and the application reading the
// clipboard for that V, a copy would be pasted; no program can close that gap.
namespace tavrelo::clipboard::tests {
namespace {

// Where in a text paste the other program copies. The waits of inject_text are, in order: after
// the write (15 ms), after lifting the held modifiers (10 ms), after Ctrl down (5 ms, V follows),
// after V down, after V up. A wait first lets the desktop process the keys sent before it.
enum class PastePoint { before_the_paste, after_program_write, during_wait, after_the_paste };

struct CompetingCopy {
  const char* name;
  PastePoint when;
  int index = 0;  // the program write or the wait, counted from 0
  int times = 1;  // how many of the program's writes in a row are replaced
  bool typed_instead = false;
};

void PrintTo(const CompetingCopy& point, std::ostream* out) {
  *out << point.name;
}

const CompetingCopy kPastePoints[] = {
    {"BeforeThePaste", PastePoint::before_the_paste},
    {"RightAfterOurWrite", PastePoint::after_program_write, 0},
    {"DuringTheSettleAfterTheWrite", PastePoint::during_wait, 0},
    {"AfterTheHeldModifiersAreLifted", PastePoint::during_wait, 1},
    {"BetweenCtrlDownAndV", PastePoint::during_wait, 2},
    {"AfterVWasProcessed", PastePoint::during_wait, 3},
    {"AfterTheChord", PastePoint::during_wait, 4},
    {"AfterOurWriteAndOurRewrite", PastePoint::after_program_write, 0, 2},
    {"AfterOurWriteAndTwoRewritesTheThirdPastes", PastePoint::after_program_write, 0, 3},
    {"AfterOurWriteAndAllThreeRewritesItIsTyped", PastePoint::after_program_write, 0, 4, true},
    {"OnceThePasteIsDoneBeforeTheRestore", PastePoint::after_the_paste},
};

class PasteOwnership : public PasteFixture, public ::testing::WithParamInterface<CompetingCopy> {
 protected:
  void compete() { ASSERT_TRUE(desktop_->set_clipboard_text("theirs").ok()); }
};

TEST_P(PasteOwnership, NeverPastesAnotherProgramsCopyAndRestoresNothingOverIt) {
  const CompetingCopy& point = GetParam();
  const auto notepad = start("notepad.exe");
  ASSERT_TRUE(desktop_->set_clipboard_text("the user's").ok());

  int writes = 0;
  if (point.when == PastePoint::after_program_write) {
    desktop_->after_program_clipboard_write([&] {
      const int write = writes++;
      if (write >= point.index && write < point.index + point.times) compete();
    });
  }
  int waits_seen = 0;
  if (point.when == PastePoint::during_wait) {
    during_wait = [&](milliseconds) {
      if (waits_seen++ == point.index) compete();
    };
  }
  if (point.when == PastePoint::before_the_paste) compete();

  injector_->inject_text("snippet");
  desktop_->after_program_clipboard_write({});
  if (point.when == PastePoint::after_the_paste) compete();

  EXPECT_EQ(text_of(notepad), "snippet");
  const auto pastes = desktop_->paste_log(notepad.window);
  EXPECT_EQ(pastes.size(), point.typed_instead ? 0u : 1u);
  for (const auto& paste : pastes) EXPECT_EQ(paste.format, "text");

  // Their copy is newer than the user's: it is what the clipboard holds once the restore is due.
  restore_clock_->advance(milliseconds(300));
  injector_.reset();  // a restore still pending runs now
  EXPECT_EQ(desktop_->clipboard_text(), "theirs");
}

INSTANTIATE_TEST_SUITE_P(AtEveryPoint, PasteOwnership, ::testing::ValuesIn(kPastePoints),
                         [](const auto& info) { return std::string(info.param.name); });

class OtherPasteOwnership : public PasteFixture {};

TEST_F(OtherPasteOwnership, AFileDropReplacedRightAfterItsWriteIsWrittenAgainBeforeTheChord) {
  const auto explorer = start("explorer.exe");
  bool competed = false;
  desktop_->after_program_clipboard_write([&] {
    if (!std::exchange(competed, true)) {
      ASSERT_TRUE(desktop_->set_clipboard_text("theirs").ok());
    }
  });
  injector_->inject_file("C:\\Users\\me\\report.pdf");
  desktop_->after_program_clipboard_write({});

  const auto pastes = desktop_->paste_log(explorer.window);
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_EQ(pastes[0].format, "files");
  EXPECT_EQ(text_of(explorer), "\xEF\xBF\xBC") << "one file, none of their text";
  restore_clock_->advance(milliseconds(300));
  injector_.reset();
  EXPECT_EQ(desktop_->clipboard_text(), "theirs");
}

TEST_F(OtherPasteOwnership, HtmlWhoseEveryWriteIsReplacedSendsNoV) {
  const auto editor = start("winword.exe");
  desktop_->after_program_clipboard_write([&] { ASSERT_TRUE(desktop_->set_clipboard_text("theirs").ok()); });
  injector_->inject_html("<b>bold</b>");
  desktop_->after_program_clipboard_write({});

  EXPECT_TRUE(desktop_->paste_log(editor.window).empty());
  EXPECT_EQ(text_of(editor), "");
  for (const auto& record : desktop_->injection_log(editor.window))
    EXPECT_NE(record.record.vk, platform::vk::letter('V'));
  EXPECT_EQ(desktop_->clipboard_text(), "theirs");
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
