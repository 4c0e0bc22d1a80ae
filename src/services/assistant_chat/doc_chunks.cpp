#include "services/assistant_chat/doc_chunks.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "clipboard/history/text_case.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::assistant_chat {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDocChunksLogTarget = "DocsIndexingService";
constexpr std::size_t kBestChunks = 3;

std::string_view trim(std::string_view text) { return utf8::trim_white_space(text); }

// Full Unicode lower-casing; ASCII text (nearly all documentation) skips the ICU round trip.
std::string lower(std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) return clipboard::unicode_lower(text);
  std::string lowered(text);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

std::string_view strip_quotes(std::string_view text, char quote) {
  if (text.size() >= 2 && text.front() == quote && text.back() == quote) return text.substr(1, text.size() - 2);
  return text;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

struct FrontMatter {
  std::optional<std::string> title;
  std::string_view body;
};

FrontMatter split_front_matter(std::string_view text) {
  FrontMatter split{std::nullopt, text};
  if (text.substr(0, 3) != "---") return split;
  const auto closing = text.find("---", 3);
  if (closing == std::string_view::npos) return split;
  for (auto line : split_lines(text.substr(3, closing - 3))) {
    line = trim(line);
    if (line.substr(0, 6) != "title:") continue;
    split.title = std::string(strip_quotes(strip_quotes(trim(line.substr(6)), '"'), '\''));
  }
  split.body = trim(text.substr(closing + 3));
  return split;
}

std::vector<std::string_view> split_sections(std::string_view body) {
  std::vector<std::string_view> sections;
  constexpr std::string_view kSeparator = "\n## ";
  std::size_t start = 0;
  while (true) {
    const auto found = body.find(kSeparator, start);
    if (found == std::string_view::npos) {
      sections.push_back(body.substr(start));
      return sections;
    }
    sections.push_back(body.substr(start, found - start));
    start = found + kSeparator.size();
  }
}

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<fs::path> find_docs_folder(const std::vector<fs::path>& candidates) {
  for (const auto& candidate : candidates) {
    std::error_code error;
    if (fs::is_directory(candidate, error)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> split_words(std::string_view lowered) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < lowered.size();) {
    std::size_t length = 1;
    while (i + length < lowered.size() && (static_cast<unsigned char>(lowered[i + length]) & 0xC0) == 0x80) ++length;
    const auto character = lowered.substr(i, length);
    if (trim(character).empty()) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.append(character);
    }
    i += length;
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

std::vector<DocChunk> chunk_document(std::string_view text, std::string_view stem) {
  const auto front = split_front_matter(text);
  std::string title = front.title && !front.title->empty() ? *front.title : std::string(stem.empty() ? "doc" : stem);
  std::vector<DocChunk> chunks;
  const auto sections = split_sections(front.body);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    DocChunk chunk{title, "Overview", std::string(trim(sections[i]))};
    if (i > 0) {
      const auto lines = split_lines(sections[i]);
      chunk.heading = lines.empty() ? "Section" : std::string(trim(lines.front()));
      std::string rest;
      for (std::size_t line = 1; line < lines.size(); ++line) {
        if (line > 1) rest += '\n';
        rest.append(lines[line]);
      }
      chunk.content = std::string(trim(rest));
    }
    if (!chunk.content.empty()) chunks.push_back(std::move(chunk));
  }
  return chunks;
}

std::vector<DocChunk> load_doc_chunks(const std::vector<fs::path>& candidates) {
  const auto folder = find_docs_folder(candidates);
  if (!folder) {
    log::warn(kDocChunksLogTarget, "[DocsIndexingService] dovrane-docs directory not found");
    return {};
  }
  std::vector<DocChunk> chunks;
  for (const char* language : {"en", "id"}) {
    std::error_code error;
    fs::directory_iterator entries(*folder / language, error);
    if (error) continue;
    for (const auto& entry : entries) {
      std::error_code status_error;
      if (!entry.is_regular_file(status_error) || entry.path().extension() != ".md") continue;
      auto text = read_file(entry.path());
      if (!text) continue;
      auto file_chunks = chunk_document(*text, entry.path().stem().string());
      std::move(file_chunks.begin(), file_chunks.end(), std::back_inserter(chunks));
    }
  }
  log::info(kDocChunksLogTarget,
            "[DocsIndexingService] Loaded documentation chunks: " + std::to_string(chunks.size()));
  return chunks;
}

std::vector<DocChunk> best_doc_chunks(std::vector<DocChunk> chunks, std::string_view lowered) {
  const auto words = split_words(lowered);
  std::vector<std::pair<int, DocChunk>> scored;
  for (auto& chunk : chunks) {
    const auto title = lower(chunk.title);
    const auto heading = lower(chunk.heading);
    const auto content = lower(chunk.content);
    int score = 0;
    for (const auto& word : words) {
      if (title.find(word) != std::string::npos) score += 10;
      if (heading.find(word) != std::string::npos) score += 5;
      if (content.find(word) != std::string::npos) score += 2;
    }
    if (score > 0) scored.emplace_back(score, std::move(chunk));
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<DocChunk> best;
  for (std::size_t i = 0; i < scored.size() && i < kBestChunks; ++i) best.push_back(std::move(scored[i].second));
  return best;
}

}  // namespace tavrelo::assistant_chat
