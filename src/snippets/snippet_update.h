#pragma once

#include <optional>
#include <string>
#include <vector>

#include "snippets/file_io.h"
#include "snippets/staged_attachments.h"
#include "snippet_engine/types/snippet.h"
#include "utils/result.h"

namespace tavrelo::services {

// The editor's save of an existing snippet: the whole record plus file inputs applied on top.
struct SnippetEdit {
  snippets::Snippet snippet;
  std::optional<std::string> image_data;
  std::optional<std::string> file_data;
  std::optional<std::string> file_path;
  std::optional<std::string> file_type;
  std::optional<Bytes> file_bytes;
  std::optional<std::string> attachments;
  std::optional<std::vector<StagedAttachment>> attachment_paths;
};

// Applies the edit, stores the row, empties its embedding, broadcasts the change and registers
// the global shortcuts again.
Status save_snippet_edit(SnippetEdit edit);

}  // namespace tavrelo::services
