#pragma once

#include <filesystem>
#include <string>

#include "utils/json.h"

namespace tavrelo::inspect::tests {

inline constexpr const char* kChromium = "/usr/bin/chromium";

bool chromium_installed();

// Loads `url` in headless Chromium with a fresh profile below `profile` and returns the DOM it
// ends with (after at most a second of the page's virtual time).
std::string dump_dom(const std::string& url, const std::filesystem::path& profile);

// The JSON a fixture page wrote into its <pre id="result">; null when there is none.
Json fixture_result(const std::string& dom);

}  // namespace tavrelo::inspect::tests
