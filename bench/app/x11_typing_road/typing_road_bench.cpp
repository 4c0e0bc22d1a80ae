// The typing road on a real (virtual) X server with a window manager, typed through XTEST as a
// person types: a sentence of 50 keywords at a steady rate (how many come out right, and whether
// a lone keyword still expands afterwards), and the time from the last key of a keyword to the
// whole phrase in the box. TAVRELO_BENCH_EXPANDER=autokey runs the comparison program instead
// (run it once with each).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/x11/fixture_app_process.h"
#include "bench/app/x11_typing_road/expanders.h"
#include "bench/support/latency_report.h"
#include "support/window_manager.h"
#include "support/xtest_typer.h"
#include "support/xvfb_display.h"

namespace {

using namespace std::chrono_literals;
using tavrelo::bench::ExpanderSetup;
using tavrelo::testing::BoxKind;
using tavrelo::testing::FixtureAppProcess;

constexpr const char* kKeyword = ";sig";
constexpr const char* kPhrase = "Best regards, Ann Example";
constexpr int kSentenceKeywords = 50;
// A second phrase, with letters and spaces the user's text after it also has.
constexpr const char* kSecondKeyword = ";zq";
constexpr const char* kSecondPhrase = "Head office: 12 Main Street";

std::string expander_name() {
  const char* which = std::getenv("TAVRELO_BENCH_EXPANDER");
  return which ? which : "tavrelo";
}

std::string marker(int index) {
  char text[8];
  std::snprintf(text, sizeof text, "zz%02d", index);
  return text;
}

// One desktop per box kind, kept for every benchmark that types into it.
struct Desktop {
  tavrelo::testing::XvfbDisplay xvfb;
  std::unique_ptr<tavrelo::testing::WindowManager> manager;
  std::unique_ptr<FixtureAppProcess> box;
  std::unique_ptr<tavrelo::bench::RunningExpander> expander;
  std::unique_ptr<tavrelo::testing::XTestTyper> typer;
  std::string error;
};

// Polls the box every `poll` until its text passes `done`.
template <typename Done>
bool wait_for_text(const FixtureAppProcess& box, Done done, std::chrono::milliseconds timeout,
                   std::chrono::microseconds poll) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done(box.text())) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

// Polls the box closely, so that the poll adds little to what is measured.
bool wait_for(const FixtureAppProcess& box, const std::string& expected, std::chrono::milliseconds timeout) {
  return wait_for_text(
      box, [&](const std::string& text) { return text == expected; }, timeout, 100us);
}

// Like wait_for, for a box whose text begins with `prefix`.
bool wait_for_prefix(const FixtureAppProcess& box, const std::string& prefix,
                     std::chrono::milliseconds timeout) {
  return wait_for_text(
      box, [&](const std::string& text) { return text.starts_with(prefix); }, timeout, 100us);
}

const char* box_name(BoxKind kind) {
  switch (kind) {
    case BoxKind::tk:
      return "Tk";
    case BoxKind::xterm:
      return "xterm";
    case BoxKind::vte:
      return "VTE";
    default:
      return "fixture";
  }
}

// The text from `from` up to `to` (or to the end when `to` is missing).
std::string segment(const std::string& text, const std::string& from, const std::string& to) {
  const auto begin = text.find(from);
  if (begin == std::string::npos) return "(" + from + " missing)";
  const auto end = text.find(to, begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Like wait_for, for a box whose text ends with `suffix`, polled less closely.
bool wait_for_end(const FixtureAppProcess& box, const std::string& suffix,
                  std::chrono::milliseconds timeout) {
  return wait_for_text(
      box, [&](const std::string& text) { return text.ends_with(suffix); }, timeout, 10ms);
}

// Waits until the box has not changed for `quiet`.
std::string settled_text(const FixtureAppProcess& box, std::chrono::milliseconds quiet) {
  std::string text = box.text();
  auto since = std::chrono::steady_clock::now();
  const auto deadline = since + 60s;
  while (std::chrono::steady_clock::now() - since < quiet && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
    std::string now = box.text();
    if (now != text) {
      text = std::move(now);
      since = std::chrono::steady_clock::now();
    }
  }
  return text;
}

// How long the box may take to show what was typed on a loaded machine: the measure is whether the
// text comes right, not how fast.
constexpr auto kLoadedWait = 30s;

// The box cleared and a lone keyword typed slowly: true when it expands.
bool lone_keyword_expands(Desktop& desktop) {
  desktop.typer->type("\x1b", 0us);
  if (!wait_for(*desktop.box, "", kLoadedWait)) return false;
  desktop.typer->type(std::string("x ") + kKeyword, 150ms);
  return wait_for(*desktop.box, std::string("x ") + kPhrase, kLoadedWait);
}

Desktop& desktop_with(BoxKind kind) {
  static std::map<BoxKind, std::unique_ptr<Desktop>> desktops;
  auto& slot = desktops[kind];
  if (slot) return *slot;
  slot = std::make_unique<Desktop>();
  Desktop& desktop = *slot;
  if (!desktop.xvfb.running()) {
    desktop.error = "Xvfb could not be started";
    return desktop;
  }
  desktop.manager = std::make_unique<tavrelo::testing::WindowManager>(desktop.xvfb.name());
  desktop.box = std::make_unique<FixtureAppProcess>("Typing road box", kind);
  if (!desktop.box->wait_focused()) {
    desktop.error = "the box never got the focus";
    return desktop;
  }
  ExpanderSetup setup{kKeyword, kPhrase, {}, {{kSecondKeyword, kSecondPhrase}}};
  // TAVRELO_BENCH_NO_WAITS=1: both configured waits at 0, to show the time the road itself takes.
  if (const char* no_waits = std::getenv("TAVRELO_BENCH_NO_WAITS");
      no_waits && std::string(no_waits) == "1") {
    setup.preferences = {{"typing_monitor_settle_delay_ms", "0"}, {"substitution_erase_delay_ms", "0"}};
  }
  desktop.expander = tavrelo::bench::start_expander(expander_name(), setup, desktop.error);
  if (!desktop.expander) return desktop;
  if (!desktop.box->focus()) {
    desktop.error = "the box did not get the focus back";
    return desktop;
  }
  desktop.typer = std::make_unique<tavrelo::testing::XTestTyper>();
  // The comparison program starts without telling when it is ready: the first expansion says.
  for (int attempt = 0; attempt < 30 && !lone_keyword_expands(desktop); ++attempt)
    std::this_thread::sleep_for(1s);
  if (!lone_keyword_expands(desktop)) desktop.error = "the keyword never expanded: " + desktop.box->text();
  return desktop;
}

// zz01 ;sig zz02 ;sig … zz50 ;sig zzend, typed at `state.range(0)` keys per second.
void BM_FiftyKeywordSentence(benchmark::State& state) {
  Desktop& desktop = desktop_with(BoxKind::tk);
  if (!desktop.error.empty()) return state.SkipWithError(desktop.error.c_str());
  std::string sentence;
  std::string expected;
  for (int i = 1; i <= kSentenceKeywords; ++i) {
    sentence += marker(i) + " " + kKeyword + " ";
    expected += marker(i) + " " + kPhrase + " ";
  }
  sentence += "zzend";
  expected += "zzend";
  const auto interval = std::chrono::microseconds(1'000'000 / state.range(0));
  int right = 0;
  int lone = 0;
  for (auto _ : state) {
    desktop.typer->type("\x1b", 0us);
    wait_for(*desktop.box, "", 3s);
    desktop.typer->type(sentence, interval);
    const std::string text = settled_text(*desktop.box, 1500ms);
    right = 0;
    // A keyword is right when everything from its own marker to the next one is.
    for (int i = 1; i <= kSentenceKeywords; ++i) {
      const std::string next = i == kSentenceKeywords ? "zzend" : marker(i + 1);
      if (text.find(marker(i) + " " + kPhrase + " " + next) != std::string::npos) ++right;
    }
    std::this_thread::sleep_for(1s);
    lone = lone_keyword_expands(desktop) ? 1 : 0;
  }
  state.counters["right_of_50"] = right;
  state.counters["lone_keyword_after"] = lone;
}
BENCHMARK(BM_FiftyKeywordSentence)->Arg(10)->Arg(30)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

// From the key that completes the keyword to the whole phrase in the box.
void last_key_to_phrase(benchmark::State& state, BoxKind kind) {
  Desktop& desktop = desktop_with(kind);
  if (!desktop.error.empty()) return state.SkipWithError(desktop.error.c_str());
  const std::string keyword = kKeyword;
  const std::string before = " " + keyword.substr(0, keyword.size() - 1);
  std::vector<double> micros;
  for (auto _ : state) {
    // A program that mixed up keys typed around its last expansion gets a few more tries.
    bool ready = false;
    for (int attempt = 0; attempt < 5 && !ready; ++attempt) {
      desktop.typer->type("\x1b", 0us);
      wait_for(*desktop.box, "", 2s);
      desktop.typer->type(before, 40ms);
      ready = wait_for(*desktop.box, before, 2s);
    }
    if (!ready) {
      state.SkipWithError(("the box did not get the keys: " + desktop.box->text()).c_str());
      break;
    }
    // Apart from the keys before, as a person pauses between keys.
    std::this_thread::sleep_for(50ms);
    const auto typed = std::chrono::steady_clock::now();
    desktop.typer->type(keyword.substr(keyword.size() - 1), 0us);
    if (!wait_for(*desktop.box, " " + std::string(kPhrase), 5s)) {
      state.SkipWithError(("no expansion; the box holds: " + desktop.box->text()).c_str());
      break;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count();
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6);
    std::this_thread::sleep_for(300ms);
  }
  tavrelo::bench::report_latency(state, micros);
  state.counters["configured_waits_ms"] = desktop.expander ? desktop.expander->configured_wait_ms() : 0;
}

void BM_LastKeyToPhrase_TkBox(benchmark::State& state) {
  last_key_to_phrase(state, BoxKind::tk);
}
BENCHMARK(BM_LastKeyToPhrase_TkBox)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_LastKeyToPhrase_Xterm(benchmark::State& state) {
  last_key_to_phrase(state, BoxKind::xterm);
}
BENCHMARK(BM_LastKeyToPhrase_Xterm)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// Types `text` at `keys_per_second`, each key held for half the time to the next as a person holds
// it; the keys share the XTEST device with the program's.
void type_holding(Desktop& desktop, const std::string& text, int keys_per_second) {
  desktop.typer->type_holding(text, std::chrono::microseconds(1'000'000 / keys_per_second));
}

// zz01 ;sig got zz02 ;zq and … zz50 ;zq and zzend held-typed at `state.range(0)` keys per
// second: how many keywords come out right with the word typed after them, and whether a lone
// keyword expands after. The words after repeat the keyword's last letter and letters of its phrase,
// the keys a lost or reordered held key shows in.
void held_keys_sentence(benchmark::State& state, BoxKind kind) {
  Desktop& desktop = desktop_with(kind);
  if (!desktop.error.empty()) return state.SkipWithError(desktop.error.c_str());
  struct Use {
    const char* keyword;
    const char* phrase;
    const char* after;
  };
  constexpr std::array<Use, 2> kUses{{{kKeyword, kPhrase, "got"}, {kSecondKeyword, kSecondPhrase, "and"}}};
  std::string sentence;
  std::vector<std::string> expected;
  for (int i = 1; i <= kSentenceKeywords; ++i) {
    const Use& use = kUses[(i - 1) % kUses.size()];
    sentence += marker(i) + " " + use.keyword + " " + use.after + " ";
    expected.push_back(marker(i) + " " + use.phrase + " " + use.after + " ");
  }
  sentence += "zzend";
  int right = 0;
  int lone = 0;
  for (auto _ : state) {
    desktop.typer->type("\x1b", 0us);
    wait_for(*desktop.box, "", kLoadedWait);
    type_holding(desktop, sentence, static_cast<int>(state.range(0)));
    // The last key typed has arrived (or is lost), then nothing changes for a while.
    wait_for_end(*desktop.box, "zzend", kLoadedWait);
    const std::string text = settled_text(*desktop.box, 1500ms);
    right = 0;
    std::string wrong;
    for (int i = 1; i <= kSentenceKeywords; ++i) {
      const std::string next = i == kSentenceKeywords ? "zzend" : marker(i + 1);
      if (text.find(expected[i - 1] + next) != std::string::npos)
        ++right;
      else
        wrong += "[" + segment(text, marker(i), next) + "]";
    }
    // What the wrong ones became (the benchmark's own text), to tell a lost key from a moved one.
    if (!wrong.empty())
      std::fprintf(stderr, "%s at %d keys/s, wrong: %s\n", box_name(kind), static_cast<int>(state.range(0)),
                   wrong.c_str());
    std::this_thread::sleep_for(1s);
    lone = lone_keyword_expands(desktop) ? 1 : 0;
  }
  state.counters["right_of_50"] = right;
  state.counters["lone_keyword_after"] = lone;
}

// From the whole phrase in the box to the first key typed during its expansion after it: " and"
// held-typed at 50 keys/s right after the keyword's last letter, all of which must follow.
void held_key_delay(benchmark::State& state, BoxKind kind) {
  Desktop& desktop = desktop_with(kind);
  if (!desktop.error.empty()) return state.SkipWithError(desktop.error.c_str());
  const std::string keyword = kKeyword;
  const std::string before = "x " + keyword.substr(0, keyword.size() - 1);
  const std::string phrase = std::string("x ") + kPhrase;
  std::vector<double> micros;
  int lost = 0;
  for (auto _ : state) {
    desktop.typer->type("\x1b", 0us);
    wait_for(*desktop.box, "", kLoadedWait);
    desktop.typer->type(before, 40ms);
    if (!wait_for(*desktop.box, before, kLoadedWait)) {
      state.SkipWithError(("the box did not get the keys: " + desktop.box->text()).c_str());
      break;
    }
    std::this_thread::sleep_for(50ms);
    std::thread typing([&] { type_holding(desktop, keyword.substr(keyword.size() - 1) + " and", 50); });
    const bool expanded = wait_for_prefix(*desktop.box, phrase, kLoadedWait);
    const auto shown = std::chrono::steady_clock::now();
    const bool held_key = expanded && wait_for_prefix(*desktop.box, phrase + " ", 5s);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
    const bool followed = held_key && wait_for(*desktop.box, phrase + " and", 5s);
    typing.join();
    if (!followed) {
      ++lost;
      state.SetIterationTime(0);
      continue;
    }
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6);
    std::this_thread::sleep_for(300ms);
  }
  tavrelo::bench::report_latency(state, micros);
  state.counters["lost_or_late"] = lost;
}

void BM_HeldKeysSentence_TkBox(benchmark::State& state) {
  held_keys_sentence(state, BoxKind::tk);
}
void BM_HeldKeysSentence_Xterm(benchmark::State& state) {
  held_keys_sentence(state, BoxKind::xterm);
}
void BM_HeldKeysSentence_Vte(benchmark::State& state) {
  held_keys_sentence(state, BoxKind::vte);
}
BENCHMARK(BM_HeldKeysSentence_TkBox)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Arg(50)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_HeldKeysSentence_Xterm)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Arg(50)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_HeldKeysSentence_Vte)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Arg(50)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_HeldKeyDelay_TkBox(benchmark::State& state) {
  held_key_delay(state, BoxKind::tk);
}
void BM_HeldKeyDelay_Xterm(benchmark::State& state) {
  held_key_delay(state, BoxKind::xterm);
}
void BM_HeldKeyDelay_Vte(benchmark::State& state) {
  held_key_delay(state, BoxKind::vte);
}
BENCHMARK(BM_HeldKeyDelay_TkBox)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeldKeyDelay_Xterm)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeldKeyDelay_Vte)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
