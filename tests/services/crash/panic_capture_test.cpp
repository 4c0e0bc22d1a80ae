#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>

#include "services/crash/fatal.h"
#include "services/crash/panic_hook.h"
#include "support/temp_dir.h"
#include "utils/threads/runtime.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::crash {
namespace {

// Each test runs its panic in a child process (a death test) and reads the crash log it left.
class PanicCaptureTest : public ::testing::Test {
 protected:
  PanicCaptureTest() { GTEST_FLAG_SET(death_test_style, "fast"); }

  std::string crash_log() const {
    std::ifstream file(folder_ / "crash.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  testing::TempDir folder_;
};

const std::string kSeparator(40, '=');
// "[2026-01-05 16:30:00.042] ROOT FATAL PANIC at "
const std::regex kEntryStart(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] ROOT FATAL PANIC at )");

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

constexpr int kFatalCheckLine = __LINE__ + 2;
void lose_the_queue_state() {
  TAVRELO_FATAL("queue state lost");
}

TEST_F(PanicCaptureTest, FatalCheckOnASupervisedThreadEndsOnlyThatThread) {
  EXPECT_EXIT(
      {
        install_crash_panic_hook(folder_.path());
        auto worker = spawn_supervised("doomed", [](std::stop_token) { lose_the_queue_state(); });
        worker->join();
        std::_Exit(0);  // the process lives on
      },
      ::testing::ExitedWithCode(0), "Thread 'doomed' panicked");

  const std::string log = crash_log();
  std::smatch header;
  ASSERT_TRUE(std::regex_search(log, header, kEntryStart)) << log;
  EXPECT_EQ(header.position(0), 0);
  const std::regex location(
      "ROOT FATAL PANIC at \\S*crash/panic_capture_test\\.cpp:" + std::to_string(kFatalCheckLine) +
      ":[1-9][0-9]*\nMessage: queue state lost\nBacktrace:\n");  // columns are the compiler's to count
  EXPECT_TRUE(std::regex_search(log, location)) << log;
  EXPECT_TRUE(
      std::regex_search(log, std::regex("Backtrace:\n([^\n]*\n){0,2}[^\n]*\\(tavrelo::crash::fatal\\(")))
      << "the stack where the check failed, not where the supervisor caught it:\n"
      << log;
  EXPECT_TRUE(log.ends_with("\n" + kSeparator + "\n"));
}

TEST_F(PanicCaptureTest, ExceptionLeavingAnUnsupervisedThreadIsRecordedOnceBeforeTheAbort) {
  EXPECT_EXIT(
      {
        install_crash_panic_hook(folder_.path());
        std::thread([] { throw std::runtime_error("main loop failed"); }).join();
      },
      ::testing::KilledBySignal(SIGABRT), "");

  const std::string log = crash_log();
  EXPECT_EQ(count_of(log, "ROOT FATAL PANIC at"), 1u) << "the abort that follows adds no entry:\n" << log;
  EXPECT_NE(log.find("ROOT FATAL PANIC at unknown location\nMessage: main loop failed\nBacktrace:\n"),
            std::string::npos)
      << log;
}

TEST_F(PanicCaptureTest, FatalSignalIsRecordedWithinTheLimitThenEndsTheProcess) {
  // A nearly full log: the handler must trim it as the ordinary writer does.
  const std::string old(65'000, 'o');
  std::ofstream(folder_ / "crash.log", std::ios::binary) << old;
  EXPECT_EXIT(
      {
        install_crash_panic_hook(folder_.path());
        raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");

  const std::string log = crash_log();
  ASSERT_EQ(log.size(), 65'536u);
  const auto entry_at = log.find('[');
  ASSERT_NE(entry_at, std::string::npos);
  EXPECT_EQ(log.substr(0, entry_at), std::string(entry_at, 'o')) << "the newest old bytes come first";
  const std::string entry = log.substr(entry_at);
  std::smatch header;
  ASSERT_TRUE(std::regex_search(entry, header, kEntryStart));
  EXPECT_EQ(header.position(0), 0);
  EXPECT_NE(entry.find("at unknown location\nMessage: fatal signal SIGSEGV\nBacktrace:\n"), std::string::npos)
      << entry;
  EXPECT_NE(entry.find("[0x"), std::string::npos) << "a rendered backtrace:\n" << entry;
  EXPECT_TRUE(entry.ends_with("]\n" + kSeparator + "\n")) << entry;
}

TEST_F(PanicCaptureTest, AbortWithoutAnExceptionIsRecordedAsItsSignal) {
  EXPECT_EXIT(
      {
        install_crash_panic_hook(folder_.path());
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(count_of(crash_log(), "Message: fatal signal SIGABRT\n"), 1u) << crash_log();
}

TEST_F(PanicCaptureTest, FailedRuntimeTaskIsRecorded) {
  EXPECT_EXIT(
      {
        install_crash_panic_hook(folder_.path());
        runtime::Runtime runtime(1, 1);
        runtime.spawn([](const runtime::AbortHandle&) { throw std::runtime_error("task broke"); });
        runtime.wait_idle();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_NE(crash_log().find("Message: task broke\n"), std::string::npos) << crash_log();
}

}  // namespace
}  // namespace tavrelo::crash
