#pragma once

#include <optional>
#include <string>
#include <vector>

#include "snippets/file_io.h"
#include "snippets/staged_attachments.h"
#include "snippet_engine/types/snippet.h"
#include "utils/result.h"

namespace tavrelo::services {

// What a page (or the assistant) supplies for a new snippet.
struct NewSnippetInput {
  std::string keyword;
  std::string snippet_text;
  std::string name;
  std::string description;
  std::optional<std::string> group_id;
  bool ai_generated = false;
  std::optional<std::string> image_data;
  std::optional<std::string> content_type;
  std::optional<std::string> file_data;
  std::optional<std::string> file_path;
  std::optional<std::string> file_type;
  std::optional<std::string> app_whitelist;
  std::optional<std::string> app_blacklist;
  std::optional<std::string> hotkey;
  std::optional<Bytes> file_bytes;
  std::optional<std::string> attachments;
  std::optional<std::vector<StagedAttachment>> attachment_paths;
  std::optional<bool> is_favorite;
};

// Builds, files and stores a new snippet; emits nothing (the command broadcasts).
Result<snippets::Snippet> create_snippet(NewSnippetInput input);

}  // namespace tavrelo::services
