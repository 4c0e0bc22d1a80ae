#pragma once

#include <memory>
#include <string_view>

#include "injection/injector.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

inline constexpr std::string_view kNoInjector =
    "No injector is available to type into the focused application";

// The injector through which the history types text into the focused application; start-up
// installs the platform's.
void set_raw_text_injector(std::shared_ptr<Injector> injector);

// Types `text` literally (no template evaluation) into the application that has the keyboard
// focus; returns once the injection has ended.
Status insert_raw_text(std::string_view text);

// Taps one key in the focused application through the same injector.
Status press_raw_key(Key key);

// Pastes the file named by `path` (a file drop) into the focused application through the same
// injector; returns once the paste has ended.
Status insert_file_drop(std::string_view path);

}  // namespace tavrelo::clipboard
