#include "services/crash/fatal_signals.h"

#include <execinfo.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

#include "services/crash/crash_entry.h"
#include "services/crash/crash_log_lock.h"
#include "services/crash/crash_log_writer.h"
#include "services/crash/stack_capture.h"

namespace tavrelo::crash {

namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kAltStackBytes = 64 * 1024;

// Everything the handler touches, prepared at install time.
struct HandlerState {
  std::array<char, kPathBytes> log_path{};
  int scratch_fd = -1;  // the entry is composed here: backtrace_symbols_fd writes to a descriptor
  long utc_offset_seconds = 0;
  std::array<char, kCrashLogLimit> entry{};
  std::array<char, kCrashLogLimit> kept_tail{};
  std::array<char, kAltStackBytes> alternate_stack{};
};

HandlerState state;
std::atomic<bool> abort_already_recorded{false};

// Appends into a fixed buffer; whatever does not fit is dropped.
class FixedText {
 public:
  explicit FixedText(std::span<char> buffer) : buffer_(buffer) {}

  FixedText& add(std::string_view text) {
    const std::size_t room = buffer_.size() - used_;
    const std::size_t count = text.size() < room ? text.size() : room;
    std::memcpy(buffer_.data() + used_, text.data(), count);
    used_ += count;
    return *this;
  }
  // Zero-padded to `width` digits.
  FixedText& number(long long value, int width) {
    std::array<char, 24> digits{};
    int at = static_cast<int>(digits.size());
    const bool negative = value < 0;
    unsigned long long rest =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
      digits[static_cast<std::size_t>(--at)] = static_cast<char>('0' + rest % 10);
      rest /= 10;
      --width;
    } while (rest != 0 || width > 0);
    if (negative) add("-");
    return add({digits.data() + at, digits.size() - static_cast<std::size_t>(at)});
  }
  std::string_view text() const { return {buffer_.data(), used_}; }

 private:
  std::span<char> buffer_;
  std::size_t used_ = 0;
};

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil_from_days(long long days, long long& year, int& month, int& day) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long day_of_era = days - era * 146097;
  const long long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long long month_index = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
}

// The local time as crash_timestamp writes it, from the offset taken at install time.
void add_local_timestamp(FixedText& out) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long local = static_cast<long long>(now.tv_sec) + state.utc_offset_seconds;
  const long long days = (local >= 0 ? local : local - 86399) / 86400;
  const long long second_of_day = local - days * 86400;
  long long year = 0;
  int month = 0;
  int day = 0;
  civil_from_days(days, year, month, day);
  out.number(year, 4).add("-").number(month, 2).add("-").number(day, 2).add(" ");
  out.number(second_of_day / 3600, 2).add(":").number(second_of_day / 60 % 60, 2).add(":");
  out.number(second_of_day % 60, 2).add(".").number(now.tv_nsec / 1'000'000, 3);
}

std::string_view signal_name(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

void write_fully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The entry for `signal` in state.entry: header, then the stack as backtrace_symbols_fd renders
// it (one line each, so the entry's line end after the backtrace is already there), then the
// separator. Without the scratch file the entry has no backtrace.
std::string_view compose_entry(int signal) {
  std::array<char, kHeaderBytes> header_buffer{};
  FixedText header(header_buffer);
  header.add("[");
  add_local_timestamp(header);
  header.add("] ")
      .add(kEntryMarker)
      .add(kUnknownLocation)
      .add("\nMessage: fatal signal ")
      .add(signal_name(signal));
  header.add("\nBacktrace:\n");

  if (state.scratch_fd < 0 || ftruncate(state.scratch_fd, 0) != 0 ||
      lseek(state.scratch_fd, 0, SEEK_SET) != 0) {
    FixedText entry(state.entry);
    return entry.add(header.text()).add("\n").add(kEntrySeparator).add("\n").text();
  }
  write_fully(state.scratch_fd, header.text());
  std::array<void*, StackCapture::kMaxFrames> frames{};
  backtrace_symbols_fd(frames.data(), backtrace(frames.data(), static_cast<int>(frames.size())),
                       state.scratch_fd);
  write_fully(state.scratch_fd, kEntrySeparator);
  write_fully(state.scratch_fd, "\n");
  const off_t size = lseek(state.scratch_fd, 0, SEEK_CUR);
  const std::size_t wanted = size > 0 && static_cast<std::size_t>(size) < state.entry.size()
                                 ? static_cast<std::size_t>(size)
                                 : state.entry.size();
  const ssize_t got = pread(state.scratch_fd, state.entry.data(), wanted, 0);
  return {state.entry.data(), got > 0 ? static_cast<std::size_t>(got) : 0};
}

void on_fatal_signal(int signal) {
  const int saved_errno = errno;
  if (!(signal == SIGABRT && abort_already_recorded.exchange(false))) {
    const CrashLogLock lock(/*bounded=*/true);
    write_entry_within_limit(state.log_path.data(), compose_entry(signal), state.kept_tail);
  }
  // SA_RESETHAND restored the default action; the signal is blocked until we return, then ends
  // the process as it would have without us.
  errno = saved_errno;
  raise(signal);
}

long local_utc_offset_seconds() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

// Loads the unwinder and its symbol reader now: the first call may allocate, the handler's may not.
void warm_up_backtrace() {
  std::array<void*, 4> frames{};
  const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
  if (state.scratch_fd >= 0) {
    backtrace_symbols_fd(frames.data(), count, state.scratch_fd);
    (void)ftruncate(state.scratch_fd, 0);
  }
}

}  // namespace

void install_fatal_signal_handlers(const std::filesystem::path& log_path) {
  const std::string& text = log_path.native();
  if (text.size() >= state.log_path.size()) return;
  std::memcpy(state.log_path.data(), text.c_str(), text.size() + 1);
  if (state.scratch_fd < 0) state.scratch_fd = memfd_create("crash-entry", MFD_CLOEXEC);
  state.utc_offset_seconds = local_utc_offset_seconds();
  warm_up_backtrace();

  stack_t alternate{};
  alternate.ss_sp = state.alternate_stack.data();
  alternate.ss_size = state.alternate_stack.size();
  sigaltstack(&alternate, nullptr);

  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  for (const int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}

void skip_next_abort_entry() {
  abort_already_recorded = true;
}

}  // namespace tavrelo::crash
