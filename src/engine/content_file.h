#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/known_folders.h"
#include "snippet_engine/types/snippet.h"

namespace tavrelo::engine {

// The file a File, Audio or Video snippet injects: its stored path while that file exists,
// otherwise a temporary copy written from its embedded data (named like the stored path's file,
// else `default_name`); none when there is neither or the copy cannot be written.
std::optional<std::string> resolve_content_file(const snippets::Snippet& snippet,
                                                std::string_view default_name,
                                                platform::KnownFolders& folders);

}  // namespace tavrelo::engine
