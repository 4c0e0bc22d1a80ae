#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "window_model/window_registry.h"
#include "window_model/window_types.h"

namespace tavrelo::setup {

// The main window as the user last had it (its options, title, place and size), followed while
// it lives, so that once idle eviction has closed it, it comes back as it was.
class MainWindowMemory {
 public:
  explicit MainWindowMemory(host::WindowRegistry& windows);
  ~MainWindowMemory();
  MainWindowMemory(const MainWindowMemory&) = delete;
  MainWindowMemory& operator=(const MainWindowMemory&) = delete;

  // The options that build it again as it was, shown; none before it was ever seen.
  std::optional<host::WindowOptions> options_to_rebuild() const;

 private:
  void follow(const std::string& label);

  host::WindowRegistry& windows_;
  mutable std::mutex mutex_;
  std::optional<host::WindowState> last_;
  double scale_ = 1.0;
  host::ListenerId listener_ = 0;
};

}  // namespace tavrelo::setup
