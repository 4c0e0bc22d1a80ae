#pragma once

// The table written by the embedding tool at build time (embedded_pages.cpp in the build tree).

#include <cstddef>
#include <string_view>

#include "webui/page_files.h"

namespace tavrelo::webui::generated {

extern const PageFile kPageFiles[];
extern const std::size_t kPageFileCount;
extern const std::string_view kInlineScriptHashes[];
extern const std::size_t kInlineScriptHashCount;
extern const std::string_view kScriptModuleHashes[];
extern const std::size_t kScriptModuleHashCount;

}  // namespace tavrelo::webui::generated
