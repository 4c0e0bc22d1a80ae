#include <gtest/gtest.h>

#include <tuple>

#include "clipboard/support/monitor_fixture.h"
#include "injection/platform_injector.h"
#include "clipboard/capture/silent_write.h"
#include "support/virtual_time_clock.h"

// Another program copying at any point of an expansion's paste: the history records its copy
// exactly once and none of the program's own writes, and neither the expansion's output nor the
// restore of the user's content replaces a copy made while the expansion ran.
namespace tavrelo::clipboard::tests {
namespace {

using std::chrono::milliseconds;
using Rows = std::vector<std::vector<std::string>>;

// The waits of inject_text are, in order: after the write (15 ms), after lifting the held
// modifiers (10 ms), after Ctrl down (5 ms, V follows), after V down, after V up. The program's
// writes are the paste's, then the output's (or, with the output off, the restore's).
enum class When { nobody, before_the_expansion, after_program_write, during_wait, after_the_paste };

struct CopyPoint {
  const char* name;
  When when;
  int index = 0;  // the program write or the wait, counted from 0
};

const CopyPoint kPoints[] = {
    {"Nobody", When::nobody},
    {"RightBeforeTheExpansion", When::before_the_expansion},
    {"RightAfterThePasteWrite", When::after_program_write, 0},
    {"DuringTheSettleAfterTheWrite", When::during_wait, 0},
    {"AfterTheHeldModifiersAreLifted", When::during_wait, 1},
    {"BetweenCtrlDownAndV", When::during_wait, 2},
    {"AfterVDown", When::during_wait, 3},
    {"AfterTheChord", When::during_wait, 4},
    {"AfterThePasteBeforeOutputAndRestore", When::after_the_paste},
    {"RightAfterTheOutputOrRestoreWrite", When::after_program_write, 1},
};

void PrintTo(const CopyPoint& point, std::ostream* out) {
  *out << point.name;
}

// The point; whether the expansion leaves its text on the clipboard (else the restore puts the
// user's content back); whether the monitor handles the copy at once (else only after the
// expansion, when the program's writes have replaced it).
using Case = std::tuple<CopyPoint, bool, bool>;

class CopiesDuringAnExpansion : public MonitorTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    // On the clipboard before the program listens: not a change to record.
    ASSERT_TRUE(desktop_->set_clipboard_text("the user's").ok());
    ASSERT_TRUE(monitor_->start().ok());
    excel_ = start_app("excel.exe");
    notepad_ = start_app("notepad.exe");
    wait_clock_->set_on_wait([this](Clock::Duration) {
      desktop_->settle();
      if (during_wait_) during_wait_();
    });
    PlatformInjectorOptions options;
    options.clock = wait_clock_;
    options.restore_clock = restore_clock_;
    injector_ = make_platform_injector(*platform_, std::move(options));
  }
  void TearDown() override {
    desktop_->after_program_clipboard_write({});
    injector_.reset();
    MonitorTest::TearDown();
  }

  void copy_in_excel() { ASSERT_TRUE(desktop_->set_clipboard_text("theirs", excel_.window).ok()); }

  // Lets the monitor hear every update, run out its debounce and finish handling.
  void let_the_monitor_handle() {
    ASSERT_TRUE(eventually([&] {
      if (monitor_->idle()) return true;
      advance(kDebounce);
      return false;
    }));
  }

  // The competing copy, and the monitor handling it at once when the case asks for it.
  void compete() {
    copy_in_excel();
    if (std::get<2>(GetParam())) let_the_monitor_handle();
  }

  platform::sim::AppInfo excel_;
  platform::sim::AppInfo notepad_;
  std::function<void()> during_wait_;
  std::shared_ptr<tavrelo::testing::VirtualTimeClock> wait_clock_ =
      std::make_shared<tavrelo::testing::VirtualTimeClock>();
  std::shared_ptr<ManualClock> restore_clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<Injector> injector_;
};

TEST_P(CopiesDuringAnExpansion, AreRecordedOnceAndNeverOverwritten) {
  const CopyPoint point = std::get<0>(GetParam());
  const bool output_to_clipboard = std::get<1>(GetParam());
  int writes = 0;
  if (point.when == When::after_program_write) {
    desktop_->after_program_clipboard_write([&] {
      if (writes++ == point.index) compete();
    });
  }
  int waits = 0;
  if (point.when == When::during_wait) {
    during_wait_ = [&] {
      if (waits++ == point.index) compete();
    };
  }
  if (point.when == When::before_the_expansion) compete();

  // As the expansion does it: the paste, then the text left on the clipboard when asked for.
  const std::uint32_t since = platform_->clipboard().sequence_number();
  injector_->inject_text("snippet");
  if (point.when == When::after_the_paste) compete();
  if (output_to_clipboard) leave_text_on_clipboard(platform_->clipboard(), "snippet", since, *runtime_);
  restore_clock_->advance(milliseconds(300));
  injector_.reset();  // a restore still pending runs now
  let_the_monitor_handle();

  EXPECT_EQ(desktop_->app_text(notepad_.window), "snippet");
  if (point.when == When::nobody) {
    EXPECT_EQ(entries(), Rows{}) << "the program's own writes are never recorded";
    return;
  }
  // Stored once: a second store of the same text would have raised its use count.
  const Rows stored = entries();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0][0], "theirs");
  EXPECT_EQ(stored[0][2], "excel.exe");
  EXPECT_EQ(stored[0][6], "0");
  // A copy older than the expansion makes way for its output; a newer one stays.
  const bool older = point.when == When::before_the_expansion;
  EXPECT_EQ(desktop_->clipboard_text(), older && output_to_clipboard ? "snippet" : "theirs");
}

INSTANTIATE_TEST_SUITE_P(AtEveryPoint, CopiesDuringAnExpansion,
                         ::testing::Combine(::testing::ValuesIn(kPoints), ::testing::Bool(),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_OutputOnClipboard" : "_Restored") +
                                  (std::get<2>(info.param) ? "_HandledAtOnce" : "_HandledAfterwards");
                         });

}  // namespace
}  // namespace tavrelo::clipboard::tests
