#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "utils/json.h"
#include "utils/result.h"
#include "utils/unique_fd.h"

namespace tavrelo::host {

// What a start of the program was given: its arguments and working folder.
struct InstanceLaunch {
  std::vector<std::string> argv;
  std::string cwd;
  bool operator==(const InstanceLaunch&) const = default;
};

// The running instance: holds the lock on the data folder and hears later starts.
class PrimaryInstance {
 public:
  using Handler = std::function<void(InstanceLaunch)>;

  // Listens at `socket_path` on behalf of the holder of `lock`.
  static Result<std::unique_ptr<PrimaryInstance>> start(UniqueFd lock, std::filesystem::path socket_path,
                                                        Handler on_launch);

  struct Parts {
    UniqueFd lock, listener, wake;
    std::filesystem::path socket_path;
    Handler on_launch;
  };
  explicit PrimaryInstance(Parts parts);  // use `start`
  ~PrimaryInstance();                     // stops listening and releases the lock
  PrimaryInstance(const PrimaryInstance&) = delete;
  PrimaryInstance& operator=(const PrimaryInstance&) = delete;

 private:
  void serve();
  void answer(int connection);

  UniqueFd lock_;
  UniqueFd listener_;
  UniqueFd wake_;
  std::filesystem::path socket_path_;
  Handler on_launch_;
  std::thread thread_;
};

// This start handed its launch to the instance already running.
struct ForwardedToPrimary {};

using InstanceClaim = std::variant<std::unique_ptr<PrimaryInstance>, ForwardedToPrimary>;

// Becomes the one instance for `data_dir` (an exclusive lock on "tavrelo.lock" there), which
// then hears later starts on the 0600 socket "tavrelo.sock" and calls `on_launch` for each on
// its own thread; or, when another instance holds the lock, sends it `launch` and returns
// ForwardedToPrimary once it has acknowledged.
Result<InstanceClaim> claim_single_instance(const std::filesystem::path& data_dir,
                                            const InstanceLaunch& launch, PrimaryInstance::Handler on_launch);

}  // namespace tavrelo::host
