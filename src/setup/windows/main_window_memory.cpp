#include "setup/windows/main_window_memory.h"

#include "window_model/geometry.h"
#include "window_model/labels.h"

namespace tavrelo::setup {

MainWindowMemory::MainWindowMemory(host::WindowRegistry& windows) : windows_(windows) {
  listener_ = windows_.add_change_listener([this](const std::string& label) { follow(label); });
  follow(std::string(host::kMainLabel));
}

MainWindowMemory::~MainWindowMemory() {
  windows_.remove_change_listener(listener_);
}

void MainWindowMemory::follow(const std::string& label) {
  if (label != host::kMainLabel) return;
  // Once destroyed it has no state: what it had last is kept.
  std::optional<host::WindowState> state = windows_.state(label);
  if (!state) return;
  const double scale = windows_.scale_factor(label).value_or(1.0);
  std::lock_guard guard(mutex_);
  last_ = std::move(state);
  scale_ = scale;
}

std::optional<host::WindowOptions> MainWindowMemory::options_to_rebuild() const {
  std::lock_guard guard(mutex_);
  if (!last_) return std::nullopt;
  host::WindowOptions options = last_->options;
  options.title = last_->title;
  // A window never shown has no size or place of its own yet: it keeps those it was built with.
  if (last_->inner_size.width > 0 && last_->inner_size.height > 0) {
    options.inner_size = host::to_logical(last_->inner_size, scale_);
    options.position = host::to_logical(last_->outer_position, scale_);
    options.center = false;
  }
  options.visible = true;
  options.focus = true;
  return options;
}

}  // namespace tavrelo::setup
