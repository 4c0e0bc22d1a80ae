#include "support/program_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/file_text.h"

extern char** environ;

namespace tavrelo::testing {

namespace {

struct SpawnFileActions {
  SpawnFileActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions); }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  posix_spawn_file_actions_t actions{};
};

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramRunner::ProgramRunner(std::filesystem::path program)
    : program_(std::move(program)), home_(dir_ / "home") {
  std::filesystem::create_directories(home_);
  set_env("HOME", home_.string());
  set_env("XDG_DATA_HOME", (home_ / "data").string());
  // An address where no bus listens: without one the session bus would be looked for in the
  // user's runtime folder.
  set_env("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir_ / "no-session-bus").string());
}

void ProgramRunner::set_env(std::string name, std::string value) {
  for (auto& [existing, existing_value] : overrides_) {
    if (existing == name) {
      existing_value = std::move(value);
      return;
    }
  }
  overrides_.emplace_back(std::move(name), std::move(value));
}

std::vector<std::string> ProgramRunner::environment() const {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    // The runs use the simulated desktop unless a test hands them a display.
    if (text.starts_with("DISPLAY=")) continue;
    bool overridden = false;
    for (const auto& [name, value] : overrides_) overridden = overridden || text.starts_with(name + "=");
    if (!overridden) entries.push_back(text);
  }
  for (const auto& [name, value] : overrides_) entries.push_back(name + "=" + value);
  return entries;
}

ProgramOutput ProgramRunner::run(const std::vector<std::string>& args, const std::string& input) const {
  return finish(launch(args, input));
}

pid_t ProgramRunner::start(const std::vector<std::string>& args) const {
  return launch(args, "");
}

pid_t ProgramRunner::launch(const std::vector<std::string>& args, const std::string& input) const {
  std::ofstream(dir_ / "stdin", std::ios::binary | std::ios::trunc) << input;

  SpawnFileActions files;
  posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, (dir_ / "stdin").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, (dir_ / "stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files.actions, STDERR_FILENO, (dir_ / "stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<std::string> argv_texts{program_.string()};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  std::vector<std::string> env_texts = environment();
  auto argv = pointers_to(argv_texts);
  auto envp = pointers_to(env_texts);

  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program_.c_str(), &files.actions, nullptr, argv.data(), envp.data());
  if (failed != 0) throw std::runtime_error("cannot start " + program_.string());
  return pid;
}

ProgramOutput ProgramRunner::finish(pid_t pid) const {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProgramOutput output;
  output.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  output.out = file_text(dir_ / "stdout");
  output.err = file_text(dir_ / "stderr");
  return output;
}

}  // namespace tavrelo::testing
