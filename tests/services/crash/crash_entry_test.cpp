#include "services/crash/crash_entry.h"

#include <gtest/gtest.h>

#include <chrono>

#include "services/crash/crash_entry_parser.h"
#include "support/scoped_time_zone.h"

namespace tavrelo::crash {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(CrashEntryTest, FormatsTheEntryInLocalTime) {
  const testing::ScopedTimeZone zone("Asia/Bangkok");
  // 2026-01-05 09:30:00.042 UTC is 16:30 in Bangkok.
  const Clock::WallTime at{seconds{1'767'605'400} + milliseconds{42}};
  EXPECT_EQ(crash_timestamp(at), "2026-01-05 16:30:00.042");

  const PanicRecord located{"index out of range", PanicLocation{"src/engine/buffer.cpp", 41, 7},
                            "frame 0\nframe 1"};
  EXPECT_EQ(format_crash_entry("2026-01-05 16:30:00.042", located),
            "[2026-01-05 16:30:00.042] ROOT FATAL PANIC at src/engine/buffer.cpp:41:7\n"
            "Message: index out of range\n"
            "Backtrace:\nframe 0\nframe 1\n"
            "========================================\n");
  const PanicRecord unlocated{"unknown panic", std::nullopt, ""};
  EXPECT_EQ(format_crash_entry("t", unlocated),
            "[t] ROOT FATAL PANIC at unknown location\nMessage: unknown panic\nBacktrace:\n\n"
            "========================================\n");
}

TEST(CrashEntryTest, WrittenEntriesParseBackToTheirFields) {
  const PanicRecord panic{"state lost", PanicLocation{"src/a.cpp", 3, 9}, "f0\nf1"};
  const std::string log =
      format_crash_entry("old", {"older", std::nullopt, "x"}) + format_crash_entry("new", panic);
  const ParsedCrash parsed = parse_crash_entry(newest_crash_entry(log));
  EXPECT_EQ(parsed.location, "src/a.cpp:3:9");
  EXPECT_EQ(parsed.message, "state lost");
  EXPECT_EQ(parsed.backtrace, "f0\nf1");
}

TEST(CrashEntryParserTest, NewestEntryIsTheLastNonBlankSegment) {
  const std::string separator(40, '=');
  struct Case {
    std::string log;
    std::string newest;
  };
  const Case cases[] = {
      {"first\n" + separator + "\n  second \n" + separator + "\n\n", "second"},
      {"only entry, no separator", "only entry, no separator"},
      {"first\n" + separator + "\n \n" + separator + "\n", "first"},
      {separator + "\n" + separator, separator + "\n" + separator},
  };
  for (const Case& c : cases) EXPECT_EQ(newest_crash_entry(c.log), c.newest) << c.log;
}

TEST(CrashEntryParserTest, ReadsEachEntryShape) {
  struct Case {
    const char* name;
    std::string entry;
    ParsedCrash expected;  // location, message, backtrace
  };
  const Case cases[] = {
      {"own form",
       "[t] ROOT FATAL PANIC at src/x.cpp:1:2\nMessage: boom\nBacktrace:\n  f0\n  f1",
       {"src/x.cpp:1:2", "boom", "f0\n  f1"}},
      {"own form, multi-line message",
       "[t] ROOT FATAL PANIC at a.cpp:1:1\nMessage: line one\nline two\nBacktrace:\nf",
       {"a.cpp:1:1", "line one\nline two", "f"}},
      {"own form without a backtrace",
       "ROOT FATAL PANIC at a.cpp:1:1\nMessage:  just this ",
       {"a.cpp:1:1", "just this", ""}},
      {"own form, backtrace only",
       "ROOT FATAL PANIC at a.cpp:1:1\nBacktrace:\nf0",
       {"a.cpp:1:1", "unknown panic payload", "f0"}},
      {"own form, one line",
       "ROOT FATAL PANIC at   lib.cpp:9:9  ",
       {"lib.cpp:9:9", "unknown panic payload", ""}},
      {"own form, nothing after the marker",
       "ROOT FATAL PANIC at",
       {"unknown location", "unknown panic payload", ""}},
      {"short form",
       "thread 'main' PANIC at src/setup/tray.cpp:10:5: tray gone",
       {"src/setup/tray.cpp:10:5", "tray gone", ""}},
      {"short form without a location", "PANIC at something odd", {"unknown location", "something odd", ""}},
      {"bare ' at ' form",
       "failure at  module.cpp:4\nMessage: broke\nBacktrace: b",
       {"module.cpp:4", "broke", "b"}},
      {"bare form, line break right after", "stopped at \nMessage: m", {"unknown location", "m", ""}},
      {"plain text", "  the process went away  ", {"unknown location", "the process went away", ""}},
      {"empty", "", {"unknown location", "unknown panic payload", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedCrash parsed = parse_crash_entry(c.entry);
    EXPECT_EQ(parsed.location, c.expected.location);
    EXPECT_EQ(parsed.message, c.expected.message);
    EXPECT_EQ(parsed.backtrace, c.expected.backtrace);
  }
}

TEST(CrashEntryParserTest, PlainTextKeepsItsLastBytesWithoutSplittingACharacter) {
  std::string characters;
  for (int at = 0; at < 1'024; ++at) characters += "é";  // 2,048 bytes
  // The last 2,048 bytes begin on a character: kept whole.
  EXPECT_EQ(parse_crash_entry("z" + characters).message, characters);
  // They begin inside "é": that character is left out rather than split.
  const std::string message = parse_crash_entry("y" + characters + "q").message;
  EXPECT_EQ(message, characters.substr(2) + "q");
}

}  // namespace
}  // namespace tavrelo::crash
