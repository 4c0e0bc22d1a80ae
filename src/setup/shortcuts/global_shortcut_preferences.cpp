#include "setup/shortcuts/global_shortcut_preferences.h"

#include "database/preference_store.h"
#include "utils/utf8.h"

namespace tavrelo::setup {

std::string read_shortcut_preference(const PreferenceReader& read, std::string_view key,
                                     std::string_view default_text) {
  const std::optional<std::string> stored = read(key);
  const std::string_view trimmed = stored ? utf8::trim_white_space(*stored) : std::string_view();
  return std::string(trimmed.empty() ? default_text : trimmed);
}

bool shortcut_switch_on(const PreferenceReader& read, std::string_view key) {
  return read(key).value_or("true") == "true";
}

}  // namespace tavrelo::setup
