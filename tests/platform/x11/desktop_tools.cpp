#include "platform/x11/desktop_tools.h"

#include <cstdio>
#include <memory>
#include <thread>

namespace tavrelo::testing {

namespace {

std::string target_option(const std::string& target) {
  return target.empty() ? "" : " -t '" + target + "'";
}

}  // namespace

std::optional<std::string> command_output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof(buffer), pipe.get())) > 0) output.append(buffer, got);
  if (::pclose(pipe.release()) != 0) return std::nullopt;
  return output;
}

bool command_with_input(const std::string& command, const std::string& input) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "w"), ::pclose);
  if (!pipe) return false;
  const bool written = std::fwrite(input.data(), 1, input.size(), pipe.get()) == input.size();
  return ::pclose(pipe.release()) == 0 && written;
}

bool xclip_put(const std::string& data, const std::string& target) {
  // xclip stays behind as the selection's owner until someone else takes it; every call is bounded
  // so that an owner that never answers fails the test instead of hanging it.
  return command_with_input(
      "timeout 10 xclip -selection clipboard -i" + target_option(target) + " >/dev/null 2>&1", data);
}

std::optional<std::string> xclip_get(const std::string& target) {
  return command_output("timeout 10 xclip -selection clipboard -o" + target_option(target) + " 2>/dev/null");
}

platform::Bytes bytes_of(const std::string& text) {
  return platform::Bytes(text.begin(), text.end());
}

std::string text_of(const platform::Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace tavrelo::testing
