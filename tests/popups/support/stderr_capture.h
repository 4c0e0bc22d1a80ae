#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tavrelo::magic_menu::tests {

// Sends standard error (where the unpublished application log writes) into a file for as long as
// it lives, and reads back what arrived so far without ending the capture.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Everything written since the capture began.
  std::string text() const;
  // The messages of the lines carrying `marker`, from the marker on, in order.
  std::vector<std::string> lines_with(const std::string& marker) const;

 private:
  tavrelo::testing::TempDir folder_;
  int saved_fd_ = -1;
};

}  // namespace tavrelo::magic_menu::tests
