#include "app/secrets/keyring_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/file_text.h"

extern char** environ;

namespace tavrelo::testing {

namespace {

namespace fs = std::filesystem;

constexpr const char* kKeyringPassword = "test keyring password";

// A session bus with nothing to activate, so that nothing but what the test starts is on it.
constexpr const char* kBusConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// $1 the keyring mode, $2 the password, $3 the file that gets the bus address once all is up.
// The daemon's start returns before it owns its name on the bus (and, unlocked, before the login
// keyring is the default), so the address is published only once the service answers as it will.
constexpr const char* kSessionScript = R"(
answer() {
  dbus-send --session --print-reply --dest="$1" "$2" "$3" "$4" 2>/dev/null | tail -n 1
}
wait_until() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -lt 500 ] || exit 1
    sleep 0.02
  done
}
secrets_owned() {
  answer org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.secrets | grep -q 'boolean true'
}
default_keyring_set() {
  answer org.freedesktop.secrets /org/freedesktop/secrets org.freedesktop.Secret.Service.ReadAlias \
    string:default | grep -q 'object path "/org/'
}
case "$1" in
  unlocked)
    printf '%s' "$2" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
    wait_until secrets_owned
    wait_until default_keyring_set ;;
  locked)
    gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1 || exit 1
    wait_until secrets_owned ;;
esac
printf '%s\n' "$DBUS_SESSION_BUS_ADDRESS" > "$3.part" && mv "$3.part" "$3"
exec cat >/dev/null
)";

const char* mode_name(KeyringSession::Keyring keyring) {
  switch (keyring) {
    case KeyringSession::Keyring::unlocked:
      return "unlocked";
    case KeyringSession::Keyring::locked:
      return "locked";
    case KeyringSession::Keyring::none:
      break;
  }
  return "none";
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The process's environment with `overrides` in place of variables of the same name.
std::vector<std::string> environment_with(const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    bool replaced = false;
    for (const auto& [name, value] : overrides) replaced = replaced || text.starts_with(name + "=");
    if (!replaced) entries.push_back(text);
  }
  for (const auto& [name, value] : overrides) entries.push_back(name + "=" + value);
  return entries;
}

}  // namespace

KeyringSession::KeyringSession(fs::path keyring_home, Keyring keyring)
    : keyring_home_(std::move(keyring_home)) {
  const fs::path runtime = dir_ / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  fs::create_directories(keyring_home_ / "data");
  std::ofstream(dir_ / "bus.conf") << kBusConfig;
  const fs::path address_file = dir_ / "address";

  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return;
  input_ = pipe_ends[1];
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, pipe_ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (dir_ / "session.log").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv_texts{"dbus-run-session",
                                      "--config-file=" + (dir_ / "bus.conf").string(),
                                      "--",
                                      "sh",
                                      "-c",
                                      kSessionScript,
                                      "sh",
                                      mode_name(keyring),
                                      kKeyringPassword,
                                      address_file.string()};
  std::vector<std::string> env_texts =
      environment_with({{"HOME", keyring_home_.string()},
                        {"XDG_DATA_HOME", (keyring_home_ / "data").string()},
                        {"XDG_CONFIG_HOME", (keyring_home_ / "config").string()},
                        {"XDG_RUNTIME_DIR", runtime.string()}});
  auto argv = pointers_to(argv_texts);
  auto envp = pointers_to(env_texts);
  const int failed = posix_spawnp(&pid_, "dbus-run-session", &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  ::close(pipe_ends[0]);
  if (failed != 0) {
    pid_ = -1;
    return;
  }
  for (int step = 0; step < 1000 && !fs::exists(address_file); ++step) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string address = file_text(address_file);
  while (!address.empty() && address.back() == '\n') address.pop_back();
  address_ = std::move(address);
}

KeyringSession::~KeyringSession() {
  if (input_ >= 0) ::close(input_);
  if (pid_ > 0) {
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

std::optional<std::string> KeyringSession::secret_tool(const std::vector<std::string>& args) const {
  const fs::path output = dir_ / "secret-tool.out";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // secret-tool writes an item's attributes to standard error.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  std::vector<std::string> argv_texts{"secret-tool"};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  std::vector<std::string> env_texts = environment_with({{"DBUS_SESSION_BUS_ADDRESS", address_}});
  auto argv = pointers_to(argv_texts);
  auto envp = pointers_to(env_texts);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "secret-tool", &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) return std::nullopt;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return file_text(output);
}

}  // namespace tavrelo::testing
