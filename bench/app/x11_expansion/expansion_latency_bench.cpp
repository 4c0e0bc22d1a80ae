// From the key that completes a keyword, sent to a real (virtual) X server the way xdotool sends
// it (XTEST), to the expanded text in another application's box: the program in run mode on the
// X11 desktop, the one-box fixture application focused.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <stdexcept>
#include <thread>

#include "app/x11/fixture_app_process.h"
#include "bench/support/latency_report.h"
#include "bench/support/program_under_test.h"
#include "support/program_runner.h"
#include "support/xvfb_display.h"

namespace {

using namespace std::chrono_literals;
using tavrelo::testing::FixtureAppProcess;
using tavrelo::testing::ProgramRunner;

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void tap(Display* display, KeySym keysym) {
  const KeyCode code = XKeysymToKeycode(display, keysym);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

// Polls the box closely, so that the poll adds little to what is measured.
bool wait_for(const FixtureAppProcess& app, const std::string& expected, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (app.text() != expected) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(100us);
  }
  return true;
}

void BM_TerminatingKeyToExpandedText(benchmark::State& state) {
  tavrelo::testing::XvfbDisplay xvfb;
  if (!xvfb.running()) return state.SkipWithError("Xvfb could not be started");
  ProgramRunner program(tavrelo::bench::program_under_test());
  program.set_env("DISPLAY", xvfb.name());
  tavrelo::testing::TempDir folder;
  const auto data = folder / "Tavrelo";
  const auto added = program.run(
      {"invoke", "add_snippet",
       R"({"name":"sig","keyword":"sig","snippetText":"Best regards","description":"","aiGenerated":false})",
       "--data-dir", data.string()});
  if (added.exit_code != 0) return state.SkipWithError(("adding the snippet failed: " + added.err).c_str());
  FixtureAppProcess app;
  if (!app.wait_focused()) return state.SkipWithError("the fixture never got the focus");
  const pid_t pid = program.start({"--desktop", "x11", "--data-dir", data.string()});
  // A first start shows the menus once for a moment, and the main window takes the focus once its
  // page has painted: type after both.
  const std::regex warmed_up(R"(\] \[permission_warmup\] (completed|not completed|aborted|skipped))");
  for (int step = 0;
       step < 1500 && !(std::regex_search(file_text(data / "magic-menu-diagnostics.log"), warmed_up) &&
                        tavrelo::testing::window_in_front("Tavrelo"));
       ++step)
    std::this_thread::sleep_for(20ms);
  if (!app.focus()) return state.SkipWithError("the fixture did not get the focus back");
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  std::vector<double> micros;
  for (auto _ : state) {
    tap(display.get(), XK_Escape);
    tap(display.get(), XK_s);
    tap(display.get(), XK_i);
    if (!wait_for(app, "si", 5s)) {
      state.SkipWithError("the fixture did not get the keys");
      break;
    }
    const auto typed = std::chrono::steady_clock::now();
    tap(display.get(), XK_g);
    if (!wait_for(app, "Best regards", 5s)) {
      state.SkipWithError(("no expansion; the box holds: " + app.text()).c_str());
      break;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count();
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6);
  }
  tavrelo::bench::report_latency(state, micros);
  ::kill(pid, SIGTERM);
  program.finish(pid);
}
BENCHMARK(BM_TerminatingKeyToExpandedText)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
