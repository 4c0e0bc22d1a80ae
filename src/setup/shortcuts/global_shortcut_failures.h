#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the registration of the global shortcuts tells its caller about the shortcuts it could not
// register.
namespace tavrelo::setup {

struct ShortcutRegistrationFailure {
  std::string key;       // the preference that holds the shortcut
  std::string shortcut;  // the text that was tried
  std::string error;     // "parse error: ..." or the shortcut facility's refusal

  // "{key}='{shortcut}' failed: {error}"
  std::string text() const;
};

using ShortcutFailures = std::vector<ShortcutRegistrationFailure>;

std::vector<std::string> failure_texts(const ShortcutFailures& failures);

// A list of texts as the log shows one: ["a", "b"], each quoted with `"` and `\` escaped.
std::string quoted_list(const std::vector<std::string>& texts);

}  // namespace tavrelo::setup
