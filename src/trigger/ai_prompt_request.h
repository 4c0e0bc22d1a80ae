#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "snippet_engine/types/snippet.h"
#include "utils/json.h"

// What an AI-prompt snippet hands to the companion window instead of expanding: its text and an
// image and a document taken from its attachments or stored content.
namespace tavrelo::trigger {

struct AiPromptRequest {
  std::string prompt;  // the snippet's text as stored, not evaluated
  std::string keyword;
  std::string name;
  std::optional<std::string> image_data;  // a data address, or the snippet's stored image
  std::optional<std::string> document_context;
  std::optional<std::string> document_name;
  // Characters of the keyword, plus its trailing space.
  std::size_t erase_count = 0;
};

// Builds the request from the full snippet. A later image or document attachment replaces an
// earlier one; the snippet's own file and stored data stand in for a missing document, its stored
// image for a missing image. A copy in the attachments folder is reached only under a canonical
// snippet uuid with "{id}_{file_name}" naming one file directly inside that snippet's folder.
AiPromptRequest build_ai_prompt_request(const snippets::Snippet& snippet, bool trailing_space,
                                        const std::optional<std::filesystem::path>& attachments_dir);

// {"prompt", "keyword", "name"} then "imageData", "documentContext", "documentName" when present.
Json ai_prompt_object(const AiPromptRequest& request);

}  // namespace tavrelo::trigger
