#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Excerpts of the product documentation (Markdown files with an optional front matter, one chunk
// per "## " section), read again for every question that asks for them.
namespace tavrelo::assistant_chat {

struct DocChunk {
  std::string title;
  std::string heading;
  std::string content;
};

// The chunks of one file's text; `stem` titles a file without a front-matter title.
std::vector<DocChunk> chunk_document(std::string_view text, std::string_view stem);

// The "en" then "id" files of the first existing folder among `candidates`; none when no folder
// exists.
std::vector<DocChunk> load_doc_chunks(const std::vector<std::filesystem::path>& candidates);

// The three best chunks for the lower-cased message: +10 per word in the title, +5 in the heading,
// +2 in the content; chunks scoring 0 are left out, ties keep their loading order.
std::vector<DocChunk> best_doc_chunks(std::vector<DocChunk> chunks, std::string_view lowered);

}  // namespace tavrelo::assistant_chat
