#include "platform/local/captured_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "platform/local/spawn_attributes.h"
#include "utils/unique_fd.h"

extern char** environ;

namespace tavrelo::platform::local {

namespace {

class CapturedRunFileActions {
 public:
  CapturedRunFileActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~CapturedRunFileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  CapturedRunFileActions(const CapturedRunFileActions&) = delete;
  CapturedRunFileActions& operator=(const CapturedRunFileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The process's environment with the overrides applied, as "NAME=value" texts.
std::vector<std::string> child_environment(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string text(*entry);
    const auto equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : overrides) variables[name] = value;
  std::vector<std::string> texts;
  for (const auto& [name, value] : variables) texts.push_back(name + "=" + value);
  return texts;
}

std::vector<char*> c_string_pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// The exit code once the program has ended (-1 for a signal or a failed wait); none while a
// WNOHANG wait finds it still running.
std::optional<int> wait_for_captured_exit(pid_t pid, int flags) {
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, flags);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done == 0) return std::nullopt;
    if (errno != EINTR) return -1;
  }
}

}  // namespace

Result<CapturedRun> run_captured(const std::filesystem::path& program, const std::vector<std::string>& args,
                                 const CapturedRunOptions& options) {
  if (!program.is_absolute()) return Error("Not an absolute program path: " + program.string());
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return Error(std::strerror(errno));
  UniqueFd read_end(pipe_ends[0]);
  UniqueFd write_end(pipe_ends[1]);

  CapturedRunFileActions actions;
  ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions.get(), write_end.get(), STDOUT_FILENO);
  ::posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!options.working_directory.empty())
    ::posix_spawn_file_actions_addchdir_np(actions.get(), options.working_directory.c_str());
  SpawnAttributes attributes;
  // A group of its own, so that a time-out ends whatever the program started too.
  attributes.new_process_group();

  std::string program_text = program.string();
  std::vector<std::string> argv_texts{program_text};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  std::vector<std::string> env_texts = child_environment(options.environment);
  auto argv = c_string_pointers(argv_texts);
  auto envp = c_string_pointers(env_texts);
  pid_t pid = 0;
  const int failed =
      ::posix_spawn(&pid, program_text.c_str(), actions.get(), attributes.get(), argv.data(), envp.data());
  if (failed != 0) return Error(std::strerror(failed));
  write_end.reset();

  CapturedRun run;
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  const auto time_left = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  };
  const auto give_up = [&]() -> Result<CapturedRun> {
    ::kill(-pid, SIGKILL);
    (void)wait_for_captured_exit(pid, 0);
    return Error("timed out after " + std::to_string(options.timeout.count()) + " ms");
  };
  char buffer[8192];
  for (;;) {
    const auto left = time_left();
    if (left.count() <= 0) return give_up();
    pollfd watched{read_end.get(), POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return give_up();
    if (ready <= 0) continue;
    const ssize_t got = ::read(read_end.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const std::size_t room = options.output_cap - std::min(options.output_cap, run.output.size());
    run.output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  }
  // Standard output is closed; the program may still take its time to end.
  for (;;) {
    const auto code = wait_for_captured_exit(pid, WNOHANG);
    if (code) {
      run.exit_code = *code;
      return run;
    }
    if (time_left().count() <= 0) return give_up();
    ::usleep(2000);
  }
}

}  // namespace tavrelo::platform::local
