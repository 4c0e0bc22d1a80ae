#pragma once

#include <memory>
#include <string_view>

#include "clipboard/injector.h"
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

}  // namespace tavrelo::clipboard
