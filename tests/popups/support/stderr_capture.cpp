#include "popups/support/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tavrelo::magic_menu::tests {

StderrCapture::StderrCapture() {
  std::fflush(stderr);
  saved_fd_ = ::dup(STDERR_FILENO);
  const int file = ::open((folder_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
}

StderrCapture::~StderrCapture() {
  std::fflush(stderr);
  ::dup2(saved_fd_, STDERR_FILENO);
  ::close(saved_fd_);
}

std::string StderrCapture::text() const {
  std::fflush(stderr);
  std::ifstream in(folder_ / "stderr", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> StderrCapture::lines_with(const std::string& marker) const {
  std::vector<std::string> found;
  std::istringstream lines(text());
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(marker);
    if (at != std::string::npos) found.push_back(line.substr(at));
  }
  return found;
}

}  // namespace tavrelo::magic_menu::tests
