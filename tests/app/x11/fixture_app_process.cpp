#include "app/x11/fixture_app_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "support/file_text.h"
#include "support/process_end.h"
#include "support/read_until.h"

extern char** environ;

namespace tavrelo::testing {

namespace {

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A Tk text box that publishes its text like the fixture does. Tk pastes CLIPBOARD on Ctrl+V and
// reads a selection in a nested event loop, so keys that arrive meanwhile are inserted first.
constexpr std::string_view kTkBoxScript = R"(lassign $argv out title
wm title . $title
text .t -width 60 -height 12 -undo 0
pack .t
proc publish {} {
  global out
  set f [open $out.partial w]
  fconfigure $f -encoding utf-8 -translation lf
  puts -nonewline $f [.t get 1.0 end-1c]
  close $f
  file rename -force $out.partial $out
  .t edit modified 0
}
bind .t <<Modified>> publish
bind .t <Key-Escape> {.t delete 1.0 end}
publish
focus -force .t
)";

// The box busy for 0.9 s before it asks for the content of each paste, as a loaded machine's
// application is: longer than the program used to wait for a paste to be read.
constexpr std::string_view kLatePaste = "bind .t <<Paste>> {after 900; tk_textPaste %W; break}\n";

}  // namespace

std::optional<std::string> run_tool(const std::vector<std::string>& argv, const std::string& input) {
  TempDir dir;
  std::ofstream(dir / "in", std::ios::binary) << input;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, (dir / "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> texts = argv;
  auto pointers = pointers_to(texts);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, texts[0].c_str(), &files, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) return std::nullopt;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return file_text(dir / "out");
}

FixtureAppProcess::FixtureAppProcess(std::string title, BoxKind kind)
    : output_(dir_ / "text"), title_(std::move(title)) {
  std::vector<std::string> argv = command(kind);
  auto pointers = pointers_to(argv);
  if (posix_spawnp(&pid_, argv[0].c_str(), nullptr, nullptr, pointers.data(), environ) != 0) pid_ = -1;
}

std::vector<std::string> FixtureAppProcess::command(BoxKind kind) const {
  const std::string fixture = TAVRELO_X11_FIXTURE;
  switch (kind) {
    case BoxKind::fixture:
      break;
    case BoxKind::tk:
    case BoxKind::tk_late_paste: {
      const auto script = dir_ / "box.tcl";
      std::ofstream(script) << kTkBoxScript << (kind == BoxKind::tk_late_paste ? kLatePaste : "");
      return {"wish", script.string(), output_.string(), title_};
    }
    case BoxKind::xterm:
      return {"xterm", "-u8", "-e", fixture, "--tty", output_.string(), title_};
    case BoxKind::vte:
      // Sakura takes its command as one line, split as a shell would.
      return {"sakura", "-x", fixture + " --tty '" + output_.string() + "' '" + title_ + "'"};
  }
  return {fixture, output_.string(), title_};
}

FixtureAppProcess::~FixtureAppProcess() {
  resume();
  end_process(pid_);
}

void FixtureAppProcess::pause() const {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void FixtureAppProcess::resume() const {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

bool FixtureAppProcess::wait_focused() {
  // The box publishes its empty text once it runs: a terminal and its command starting on a loaded
  // machine take as long as they take (more than 30 seconds has been seen), and one that ends
  // first has failed. The focus is waited for from there.
  while (!std::filesystem::exists(output_)) {
    if (ended()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // A window mapped while the window manager is still starting is managed without the focus;
  // after a while the test activates it, as a user would click it.
  auto next_activation = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    if (has_focus()) return true;
    if (std::chrono::steady_clock::now() >= next_activation) {
      activate();
      next_activation = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool FixtureAppProcess::ended() {
  int status = 0;
  if (pid_ <= 0) return true;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  pid_ = -1;
  return true;
}

void FixtureAppProcess::activate() const {
  // As a click would: through the window manager where one runs, else the input focus alone.
  if (!run_tool({"xdotool", "search", "--name", title_, "windowactivate"}))
    run_tool({"xdotool", "search", "--name", title_, "windowfocus"});
}

bool window_in_front(const std::string& title) {
  if (const auto active = run_tool({"xdotool", "getactivewindow", "getwindowname"}))
    return *active == title + "\n";
  return keys_go_to(title);
}

bool keys_go_to(const std::string& title) {
  const auto focused = run_tool({"xdotool", "getwindowfocus", "getwindowname"});
  return focused && *focused == title + "\n";
}

bool FixtureAppProcess::has_focus() const {
  return window_in_front(title_);
}

bool FixtureAppProcess::focus() {
  // The program's own windows can still be settling (a hide queued, the main window presenting),
  // and each may take the focus once more: the focus counts once it has stayed put for a while.
  constexpr auto kSteadyFor = std::chrono::seconds(1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    activate();
    const auto steady_until = std::chrono::steady_clock::now() + kSteadyFor;
    bool kept = true;
    while (kept && std::chrono::steady_clock::now() < steady_until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      kept = has_focus();
    }
    if (kept) return true;
  }
  return false;
}

std::string FixtureAppProcess::text() const {
  return file_text(output_);
}

std::string FixtureAppProcess::wait_for_text(const std::string& expected,
                                             std::chrono::milliseconds timeout) const {
  return read_until([this] { return text(); }, expected, timeout);
}

}  // namespace tavrelo::testing
