#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How the global shortcuts read the user's choices from the preference store.
namespace tavrelo::setup {

// A stored preference's text; none when the key has no value or cannot be read.
using PreferenceReader = std::function<std::optional<std::string>(std::string_view key)>;

// The stored text trimmed; `default_text` when it is missing or blank.
std::string read_shortcut_preference(const PreferenceReader& read, std::string_view key,
                                     std::string_view default_text);

// On only for the exact text "true"; a missing switch is on.
bool shortcut_switch_on(const PreferenceReader& read, std::string_view key);

}  // namespace tavrelo::setup
