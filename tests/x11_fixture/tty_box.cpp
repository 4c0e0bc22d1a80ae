#include "tty_box.h"

#include <termios.h>
#include <unistd.h>

#include <array>

#include "text_box.h"

namespace tavrelo::fixture {

namespace {

// Whole characters only: a paste may hand over part of a multi-byte sequence per read.
std::size_t complete_prefix(const std::string& bytes) {
  std::size_t end = bytes.size();
  std::size_t start = end;
  while (start > 0 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return end;
  const auto lead = static_cast<unsigned char>(bytes[start - 1]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return end - (start - 1) < length ? start - 1 : end;
}

}  // namespace

int run_tty_box(const std::filesystem::path& output, const std::string& title) {
  const std::string name_window = "\x1b]0;" + title + "\x07";
  [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, name_window.data(), name_window.size());
  termios raw{};
  if (::tcgetattr(STDIN_FILENO, &raw) == 0) {
    ::cfmakeraw(&raw);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  TextBox box(output);
  std::string pending;
  std::array<char, 4096> chunk{};
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    if (got <= 0) return 0;
    std::string text;
    for (ssize_t i = 0; i < got; ++i) {
      const auto byte = static_cast<unsigned char>(chunk[i]);
      if (byte >= 0x20 && byte != 0x7F) {
        pending += static_cast<char>(byte);
        continue;
      }
      box.insert(pending);
      pending.clear();
      if (byte == 0x7F || byte == 0x08) box.backspace();
      if (byte == '\r' || byte == '\n') box.insert("\n");
      if (byte == 0x1B) box.clear();
    }
    const std::size_t whole = complete_prefix(pending);
    box.insert(pending.substr(0, whole));
    pending.erase(0, whole);
  }
}

}  // namespace tavrelo::fixture
