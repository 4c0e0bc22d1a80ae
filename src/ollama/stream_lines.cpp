#include "ollama/stream_lines.h"

#include "utils/json_record.h"

namespace tavrelo::ollama {

namespace {

// Decodes one line into `pieces`; an empty line adds nothing.
Status decode_line(std::string_view line, std::vector<GenerateResponse>& pieces) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty()) return {};
  auto piece = json::read_text<GenerateResponse>(line);
  if (!piece.ok()) return Error("Invalid Ollama stream response: " + piece.error_text());
  pieces.push_back(std::move(piece).value());
  return {};
}

}  // namespace

Result<std::vector<GenerateResponse>> parse_generate_stream_lines(std::string& buffer, std::string_view received) {
  const std::size_t scan_from = buffer.size();
  buffer.append(received);
  std::vector<GenerateResponse> pieces;
  std::size_t start = 0;
  std::size_t newline = buffer.find('\n', scan_from);
  // Lines are decoded in place and the consumed front is erased once, so each byte moves at most once.
  Status status;
  while (newline != std::string::npos) {
    status = decode_line(std::string_view(buffer).substr(start, newline - start), pieces);
    start = newline + 1;
    if (!status.ok()) break;
    newline = buffer.find('\n', start);
  }
  buffer.erase(0, start);
  if (!status.ok()) return status.error();
  return pieces;
}

Result<std::vector<GenerateResponse>> flush_generate_stream(std::string& buffer) {
  std::vector<GenerateResponse> pieces;
  if (buffer.empty()) return pieces;
  const std::string rest = std::move(buffer);
  buffer.clear();
  TAVRELO_TRY(decode_line(rest, pieces));
  return pieces;
}

}  // namespace tavrelo::ollama
