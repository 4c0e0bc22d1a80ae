#include "platform/local/posix_processes.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/local/spawn_attributes.h"

extern char** environ;

namespace tavrelo::platform::local {

namespace {

bool is_executable_file(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

Result<pid_t> spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const SpawnAttributes& attributes) {
  if (!program.is_absolute()) return Error("Not an absolute program path: " + program.string());
  std::string program_text = program.string();
  std::vector<std::string> arguments = args;
  std::vector<char*> argv{program_text.data()};
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed =
      ::posix_spawn(&pid, program_text.c_str(), nullptr, attributes.get(), argv.data(), environ);
  if (failed != 0) return Error("Failed to start " + program_text + ": " + std::strerror(failed));
  return pid;
}

Result<int> wait_for(pid_t pid, const std::filesystem::path& program) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return Error("Failed to wait for " + program.string() + ": " + std::strerror(errno));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return Error(program.string() + " ended by signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace

std::optional<std::filesystem::path> PosixProcesses::find_program(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::string folders;
  if (search_path_) {
    folders = *search_path_;
  } else if (const char* path = std::getenv("PATH")) {
    folders = path;
  }
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::filesystem::path folder(folders.substr(start, end - start));
    // A relative entry would depend on the working folder: never searched.
    if (folder.is_absolute() && is_executable_file(folder / name)) return folder / name;
    start = end + 1;
  }
  return std::nullopt;
}

Result<int> PosixProcesses::run_and_wait(const std::filesystem::path& program,
                                         const std::vector<std::string>& args) {
  TAVRELO_ASSIGN_OR_RETURN(pid_t pid, spawn(program, args, SpawnAttributes()));
  return wait_for(pid, program);
}

Status PosixProcesses::start_detached(const std::filesystem::path& program,
                                      const std::vector<std::string>& args) {
  SpawnAttributes attributes;
  attributes.new_session();
  TAVRELO_ASSIGN_OR_RETURN(pid_t pid, spawn(program, args, attributes));
  // Reaped in the background so that no zombie stays behind; the program may run for long.
  std::thread([pid, program] { (void)wait_for(pid, program); }).detach();
  return {};
}

}  // namespace tavrelo::platform::local
