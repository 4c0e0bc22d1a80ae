#include "popups/idle_eviction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "keyboard/own_windows.h"
#include "popups/support/eviction_fixture.h"

namespace tavrelo::magic_menu::tests {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

using IdleEvictionTest = EvictionFixture;

TEST_F(IdleEvictionTest, EveryEvictableLabelGoesAfterItsOwnIdleTime) {
  struct Case {
    std::string label;
    EvictionClass eviction_class;
    std::chrono::seconds timeout;
  };
  const Case cases[] = {
      {"clipboard-menu", EvictionClass::unconditional, 600s},
      {"downloads-menu", EvictionClass::unconditional, 300s},
      {"mfa-menu", EvictionClass::unconditional, 300s},
      {"tasks-menu", EvictionClass::unconditional, 300s},
      {"input-modal", EvictionClass::gated, 300s},
      {"ai-creator-menu", EvictionClass::gated, 600s},
      {"main", EvictionClass::gated, 900s},
  };
  for (const auto& [label, eviction_class, timeout] : cases) {
    SCOPED_TRACE(label);
    const auto rule = eviction_rule(label);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->eviction_class, eviction_class);
    EXPECT_EQ(rule->timeout, timeout);

    create_hidden(label);
    if (is_reporting_label(label)) {
      ASSERT_TRUE(safety_.store(label, safe_report(0, 1)).accepted);
    }
    keyboard::focused_own_windows().gained(label);
    const auto lines_before = perf_lines().size();
    eviction_.schedule(label);
    EXPECT_TRUE(eviction_.is_pending(label));
    expire(timeout - 1s);
    EXPECT_TRUE(windows_.exists(label));
    expire(1s);
    EXPECT_FALSE(windows_.exists(label));
    EXPECT_FALSE(eviction_.is_pending(label));
    EXPECT_TRUE(keyboard::focused_own_windows().empty());

    const auto lines = perf_lines();
    ASSERT_EQ(lines.size(), lines_before + 2);
    EXPECT_EQ(lines[lines_before],
              "[PERF] eviction_scheduled label=" + label + " timeout=" + std::to_string(timeout.count()));
    EXPECT_THAT(lines[lines_before + 1],
                MatchesRegex("\\[PERF\\] eviction_completed label=" + label + " elapsed_ms=[0-9]+"));
    EXPECT_EQ(diagnostic_lines().back(), "[eviction] destroyed idle window " + label);
  }
}

TEST_F(IdleEvictionTest, LabelsOutsideTheTableAreIgnoredSilently) {
  create_hidden("magic-menu");
  for (const std::string label : {"magic-menu", "speech-overlay", "ghost-text-overlay", "pomodoro-overlay",
                                  "ai-chatbot", "floating-icon", "Clipboard-menu", "clipboard-menu ", ""}) {
    SCOPED_TRACE(label);
    EXPECT_FALSE(eviction_rule(label));
    eviction_.schedule(label);
    EXPECT_FALSE(eviction_.is_pending(label));
  }
  expire(3600s);
  EXPECT_THAT(perf_lines(), IsEmpty());
  EXPECT_TRUE(windows_.exists("magic-menu"));
}

TEST_F(IdleEvictionTest, ASecondHideAbortsTheFirstTimerAndCountsAFullTimeoutAgain) {
  create_hidden("clipboard-menu");
  eviction_.schedule("clipboard-menu");
  expire(400s);
  eviction_.schedule("clipboard-menu");
  expire(400s);  // the first timer's time has passed: it was aborted, and logs nothing
  EXPECT_TRUE(windows_.exists("clipboard-menu"));
  expire(200s);
  EXPECT_FALSE(windows_.exists("clipboard-menu"));
  const auto lines = perf_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_THAT(lines[2], MatchesRegex(".*eviction_completed label=clipboard-menu .*"));
}

TEST_F(IdleEvictionTest, AShowCancelsThePendingCloseAndACancelWithoutOneLogsNothing) {
  create_hidden("tasks-menu");
  eviction_.cancel("tasks-menu", "show");
  eviction_.schedule("tasks-menu");
  eviction_.cancel("tasks-menu", "show");
  eviction_.cancel("tasks-menu", "show");
  EXPECT_FALSE(eviction_.is_pending("tasks-menu"));
  expire(3600s);
  EXPECT_TRUE(windows_.exists("tasks-menu"));
  EXPECT_THAT(perf_lines(), ElementsAre("[PERF] eviction_scheduled label=tasks-menu timeout=300",
                                        "[PERF] eviction_cancelled label=tasks-menu reason=show"));
}

// What changed between the hide and the timer, the reason logged when it fires, and whether the
// entry is still there afterwards (only "missing" on the timer removes it).
TEST_F(IdleEvictionTest, ATimerThatFindsTheWindowStillNeededLeavesItAlone) {
  struct Case {
    std::string name;
    std::string label;
    std::function<void()> meanwhile;
    std::string reason;
    bool still_pending;
  };
  const Case cases[] = {
      {"shown by a path that does not cancel", "downloads-menu", [&] { show("downloads-menu"); }, "visible",
       true},
      {"destroyed by other means", "downloads-menu", [&] { (void)windows_.destroy("downloads-menu"); },
       "missing", false},
      {"a session started after the hide", "input-modal", [&] { input_session_pending_ = true; },
       "active-session", true},
      {"the page reported unsafe without a cancel", "main",
       [&] {
         (void)safety_.store("main", {0, 2, true, true, false, false, false});
       },
       "active-session", true},
  };
  for (const auto& [name, label, meanwhile, reason, still_pending] : cases) {
    SCOPED_TRACE(name);
    (void)windows_.destroy(label);
    create_hidden(label);
    input_session_pending_ = false;
    if (label == "main") (void)safety_.store("main", safe_report(0, 1));
    eviction_.schedule(label);
    meanwhile();
    expire(eviction_rule(label)->timeout);
    EXPECT_EQ(perf_lines().back(), "[PERF] eviction_skipped label=" + label + " reason=" + reason);
    EXPECT_EQ(eviction_.is_pending(label), still_pending);
    EXPECT_EQ(windows_.exists(label), reason != "missing");
    eviction_.cancel(label, "show");
  }
  // The entry "missing" removed gives no cancel line.
  EXPECT_EQ(perf_lines().size(), 4u * 2 + 3);
}

TEST_F(IdleEvictionTest, TheMainThreadChecksAgainAndThereNoReasonRemovesTheEntry) {
  struct Case {
    std::string name;
    std::function<void()> meanwhile;
    std::string reason;
  };
  const Case cases[] = {
      {"scheduled anew", [&] { eviction_.schedule("mfa-menu"); }, "stale-generation"},
      {"shown", [&] { show("mfa-menu"); }, "visible"},
      {"destroyed", [&] { (void)windows_.destroy("mfa-menu"); }, "missing"},
  };
  for (const auto& [name, meanwhile, reason] : cases) {
    SCOPED_TRACE(name);
    if (!windows_.exists("mfa-menu")) create_hidden("mfa-menu");
    (void)windows_.hide("mfa-menu");
    eviction_.schedule("mfa-menu");
    advance(300s);  // the timer passed its checks and handed the close over
    meanwhile();
    EXPECT_EQ(run_main(), 1u);
    EXPECT_EQ(perf_lines().back(), "[PERF] eviction_skipped label=mfa-menu reason=" + reason);
    EXPECT_TRUE(eviction_.is_pending("mfa-menu"));
    EXPECT_EQ(windows_.exists("mfa-menu"), reason != "missing");
    eviction_.cancel("mfa-menu", "show");
  }
}

TEST_F(IdleEvictionTest, TheGateRefusesAtScheduleAndLeavesAnEarlierEntryAsItWas) {
  create_hidden("input-modal");
  eviction_.schedule("input-modal");
  expire(100s);
  input_session_pending_ = true;
  eviction_.schedule("input-modal");
  EXPECT_EQ(perf_lines().back(), "[PERF] eviction_skipped label=input-modal reason=active-session");
  EXPECT_TRUE(eviction_.is_pending("input-modal"));
  input_session_pending_ = false;
  expire(200s);  // the first timer still counts
  EXPECT_FALSE(windows_.exists("input-modal"));

  // The hide that ends the session schedules though the session still counts as pending.
  create_hidden("input-modal");
  input_session_pending_ = true;
  eviction_.schedule("input-modal", IdleEviction::GateCheck::on_expiry_only);
  EXPECT_TRUE(eviction_.is_pending("input-modal"));
  input_session_pending_ = false;
  expire(300s);
  EXPECT_FALSE(windows_.exists("input-modal"));
}

TEST_F(IdleEvictionTest, ReportingWindowsNeedASafeReportOfTheirGenerationToBeScheduled) {
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"no report yet", [] {}},
      {"dirty",
       [&] {
         (void)safety_.store("main", {0, 1, true, true, false, false, true});
       }},
      {"not initialized",
       [&] {
         (void)safety_.store("main", {0, 2, false, false, false, false, true});
       }},
  };
  create_hidden("main");
  for (const auto& [name, report] : cases) {
    SCOPED_TRACE(name);
    report();
    eviction_.schedule("main");
    EXPECT_FALSE(eviction_.is_pending("main"));
    EXPECT_EQ(perf_lines().back(), "[PERF] eviction_skipped label=main reason=active-session");
  }
  EXPECT_TRUE(eviction_.is_safe_to_evict("clipboard-menu"));
  EXPECT_FALSE(eviction_.is_safe_to_evict("ai-creator-menu"));
}

TEST_F(IdleEvictionTest, AnEvictedMainWindowWaitsForANewPageToReportUnderTheNewGeneration) {
  create_hidden("main");
  ASSERT_TRUE(safety_.store("main", safe_report(0, 1)).accepted);
  eviction_.schedule("main");
  expire(900s);
  ASSERT_FALSE(windows_.exists("main"));
  EXPECT_EQ(safety_.current_generation("main"), 1u);
  EXPECT_FALSE(safety_.is_safe("main"));

  create_hidden("main");  // re-created by the next show, hidden again
  EXPECT_TRUE(safety_.store("main", safe_report(0, 2)).stale_generation);
  eviction_.schedule("main");
  EXPECT_FALSE(eviction_.is_pending("main"));
  ASSERT_TRUE(safety_.store("main", safe_report(1, 1)).accepted);
  eviction_.schedule("main");
  EXPECT_TRUE(eviction_.is_pending("main"));
}

TEST_F(IdleEvictionTest, QuitCancelsEverythingInOneLineAndSchedulesNothingAfterwards) {
  for (const std::string label : {"clipboard-menu", "tasks-menu", "mfa-menu"}) {
    create_hidden(label);
    eviction_.schedule(label);
  }
  {
    QuittingScope quitting;
    eviction_.cancel_all("quit");
    eviction_.cancel_all("quit");  // nothing left: no line
    eviction_.schedule("clipboard-menu");
    EXPECT_FALSE(eviction_.is_pending("clipboard-menu"));
    expire(3600s);
  }
  EXPECT_TRUE(windows_.exists("clipboard-menu") && windows_.exists("tasks-menu") &&
              windows_.exists("mfa-menu"));
  const auto lines = perf_lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "[PERF] eviction_cancelled label=<all> reason=quit count=3");
}

TEST_F(IdleEvictionTest, ATimerFiringWhileQuittingIsRefused) {
  create_hidden("clipboard-menu");
  eviction_.schedule("clipboard-menu");
  QuittingScope quitting;
  expire(600s);
  EXPECT_EQ(perf_lines().back(), "[PERF] eviction_skipped label=clipboard-menu reason=quitting");
  EXPECT_TRUE(windows_.exists("clipboard-menu"));
}

TEST_F(IdleEvictionTest, AFailedHandOverToTheMainThreadIsADiagnosticAndKeepsTheEntry) {
  create_hidden("clipboard-menu");
  eviction_.schedule("clipboard-menu");
  main_.quit();
  expire(600s);
  EXPECT_TRUE(windows_.exists("clipboard-menu"));
  EXPECT_TRUE(eviction_.is_pending("clipboard-menu"));
  ASSERT_FALSE(diagnostic_lines().empty());
  EXPECT_EQ(diagnostic_lines().back(), "[eviction] main-thread dispatch failed for clipboard-menu: " +
                                           host::main_thread_stopped_error().message);
}

}  // namespace
}  // namespace tavrelo::magic_menu::tests
