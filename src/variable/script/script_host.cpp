#include "variable/script/script_host.h"

#include <cstdlib>

#include "utils/clock.h"
#include "variable/script/utf8.h"

namespace tavrelo::variable::script {

namespace {

std::optional<std::string> process_environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr || !utf8::is_valid(value)) return std::nullopt;
  return std::string(value);
}

}  // namespace

ScriptHost complete_host(ScriptHost host) {
  if (!host.read_clipboard) host.read_clipboard = [] { return std::string(); };
  if (!host.now) host.now = [] { return process_clock().now(); };
  if (!host.read_environment) host.read_environment = process_environment;
  return host;
}

}  // namespace tavrelo::variable::script
