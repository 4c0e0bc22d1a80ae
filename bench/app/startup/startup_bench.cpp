// Process start-up as a user meets it: from exec to the printed page address on a long-used
// data folder, and a second start that hands two files to the running program and ends.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/clipboard_history_seed.h"
#include "bench/support/snippet_library.h"
#include "database/shared_connection.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A started `tavrelo`, its standard output on a pipe.
class Program {
 public:
  explicit Program(const std::vector<std::string>& arguments) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> line{TAVRELO_PROGRAM};
    line.insert(line.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : line) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, TAVRELO_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    output_ = pipe_ends[0];
    if (spawned != 0) throw std::runtime_error("spawn");
  }
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(output_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Reads up to the first line feed: the page address.
  void wait_for_first_line() const {
    char byte = 0;
    while (::read(output_, &byte, 1) == 1)
      if (byte == '\n') return;
    throw std::runtime_error("the program ended before it printed its address");
  }

  int wait_for_exit() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

// 10,000 snippets and 100,000 clipboard rows, the database closed so the program can open it.
struct LongUsedDataFolder {
  LongUsedDataFolder() {
    tavrelo::snippets::bench::seed_snippet_library(10'000, [](int, tavrelo::snippets::Snippet&) {});
    tavrelo::database::shared_connection().clear();
  }
  tavrelo::bench::SeededHistory history{{.entries = 100'000, .with_embeddings = false}};
  const fs::path& folder() const { return history.folder(); }
};

LongUsedDataFolder& data_folder() {
  static LongUsedDataFolder folder;
  return folder;
}

std::vector<std::string> run_arguments(const fs::path& folder) {
  return {"--data-dir", folder.string(), "--port", "0", "--autostart"};
}

void BM_ExecToPrintedAddress(benchmark::State& state) {
  const fs::path& folder = data_folder().folder();
  for (auto _ : state) {
    std::optional<Program> program;
    program.emplace(run_arguments(folder));
    program->wait_for_first_line();
    state.PauseTiming();
    program.reset();  // ending the run is not part of the start
    state.ResumeTiming();
  }
}

void BM_SecondStartForwardingTwoFiles(benchmark::State& state) {
  const fs::path& folder = data_folder().folder();
  Program primary(run_arguments(folder));
  primary.wait_for_first_line();
  const fs::path first = folder / "open-a.txt";
  const fs::path second = folder / "open-b.txt";
  std::ofstream(first) << "a";
  std::ofstream(second) << "b";
  for (auto _ : state) {
    Program later({"--data-dir", folder.string(), first.string(), second.string()});
    if (later.wait_for_exit() != 0) state.SkipWithError("the second start failed");
  }
}

}  // namespace

BENCHMARK(BM_ExecToPrintedAddress)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SecondStartForwardingTwoFiles)->Unit(benchmark::kMillisecond)->Iterations(20);
