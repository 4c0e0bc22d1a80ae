#include "logging/client_line.h"

#include <cstdio>
#include <string>
#include <utility>

#include "utils/utf8.h"

namespace tavrelo::log {

namespace {

enum class ClientField { label, message };

// The escape for the character that starts at `text[at]` and its length in bytes; no escape
// (an empty text) for characters that stay as they are.
std::pair<std::string, std::size_t> escape_at(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  auto code = [](unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u{%X}", value);
    return std::string(buffer);
  };
  switch (byte) {
    case '\n':
      return {"\\n", 1};
    case '\r':
      return {"\\r", 1};
    case '\t':
      return {"\\t", 1};
    default:
      break;
  }
  if (byte < 0x20 || byte == 0x7F) return {code(byte), 1};
  const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0u;
  if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) return {code(next), 2};  // U+0080..U+009F
  if (byte == 0xE2 && next == 0x80 && at + 2 < text.size()) {
    const auto last = static_cast<unsigned char>(text[at + 2]);
    if (last == 0xA8 || last == 0xA9) return {code(0x2000u + last - 0x80u), 3};  // U+2028, U+2029
  }
  return {"", 0};
}

std::size_t char_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

// Escapes `raw` one character at a time and stops before the character whose text (itself or its
// escape) would pass `cap`, so neither a character nor an escape is ever cut.
std::string safe_field(std::string_view raw, ClientField kind, std::size_t cap) {
  const std::string text = utf8::to_valid(raw);
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    auto [chunk, length] = escape_at(text, at);
    if (length == 0) {
      length = char_length(static_cast<unsigned char>(text[at]));
      chunk = text.substr(at, length);
      if (kind == ClientField::label && (chunk == "[" || chunk == "]")) chunk = chunk == "[" ? "(" : ")";
    }
    if (out.size() + chunk.size() > cap) {
      if (kind == ClientField::message) out += kClientTruncationMark;
      break;
    }
    out += chunk;
    at += length;
  }
  return out;
}

}  // namespace

ClientLogFields client_log_fields(std::string_view level, std::string_view scope, std::string_view message) {
  return {safe_field(level, ClientField::label, kClientLabelCap),
          safe_field(scope.empty() ? kClientDefaultTarget : scope, ClientField::label, kClientLabelCap),
          safe_field(message, ClientField::message, kClientMessageCap)};
}

void write_client_log(std::string_view level, std::string_view scope, std::string_view message,
                      const LoggerCell& cell) {
  const ClientLogFields fields = client_log_fields(level, scope, message);
  log_line(cell, fields.level, fields.target, fields.message);
}

}  // namespace tavrelo::log
