#include "migration/cheat_sheet.h"

#include <string_view>

#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::migration {

namespace {

constexpr std::string_view kCheatSheetHead =
    "<!DOCTYPE html>\n"
    "<html><head><meta charset=\"UTF-8\">\n"
    "<title>Tavrelo — Cheat Sheet</title>\n"
    "<style>\n"
    "body { font-family: 'Segoe UI', sans-serif; background: #0a0e1a; color: #f1f5f9; padding: 40px; }\n"
    "h1 { background: linear-gradient(135deg, #6366f1, #a78bfa); -webkit-background-clip: text; "
    "-webkit-text-fill-color: transparent; }\n"
    "h2 { color: #818cf8; margin-top: 30px; }\n"
    "table { width: 100%; border-collapse: collapse; margin-bottom: 20px; }\n"
    "th { background: #1a2035; color: #94a3b8; text-align: left; padding: 10px; font-size: 12px; "
    "text-transform: uppercase; }\n"
    "td { padding: 10px; border-bottom: 1px solid rgba(148,163,184,0.1); }\n"
    ".keyword { background: rgba(99,102,241,0.15); color: #818cf8; padding: 2px 8px; border-radius: 4px; "
    "font-family: monospace; }\n"
    ".ai { background: rgba(139,92,246,0.15); color: #a78bfa; padding: 1px 6px; border-radius: 10px; "
    "font-size: 10px; }\n"
    ".snippet { color: #94a3b8; max-width: 400px; }\n"
    "</style></head><body>\n"
    "<h1>⚡ Tavrelo — Cheat Sheet</h1>\n"
    "<p style=\"color:#64748b\">Generated on ";
constexpr std::size_t kPreviewBytes = 80;
// "2026-01-05T09:30" of the RFC 3339 form, shown with a blank for the "T".
constexpr std::size_t kMinuteTextLength = 16;
constexpr std::size_t kDateTextLength = 10;

void append_escaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
}

// The first 80 bytes and "...", cut back to a character boundary; a short text whole.
std::string preview_of(std::string_view text) {
  if (text.size() <= kPreviewBytes) return std::string(text);
  return std::string(utf8::first_bytes(text, kPreviewBytes)) + "...";
}

std::string minute_text(Clock::WallTime time) {
  std::string text = format_rfc3339(time, SecondFraction::None).substr(0, kMinuteTextLength);
  text[kDateTextLength] = ' ';
  return text;
}

void append_group_section(std::string& out, const snippets::Group& group,
                          const std::vector<snippets::Snippet>& members) {
  out += "<h2>📁 ";
  append_escaped(out, group.name);
  out += "</h2>";
  if (!group.description.empty()) {
    out += "<p style='color:#64748b'>";
    append_escaped(out, group.description);
    out += "</p>";
  }
  out += render_snippet_table(members);
}

}  // namespace

std::string render_snippet_table(const std::vector<snippets::Snippet>& snippets) {
  std::string out = "<table><thead><tr><th>Keyword</th><th>Name</th><th>Snippet</th></tr></thead><tbody>";
  for (const auto& snippet : snippets) {
    out += "<tr><td><span class='keyword'>";
    append_escaped(out, snippet.keyword);
    out += "</span></td><td>";
    append_escaped(out, snippet.name);
    if (snippet.ai_generated) out += " <span class='ai'>🤖 AI</span>";
    out += "</td><td class='snippet'>";
    append_escaped(out, preview_of(snippet.snippet));
    out += "</td></tr>";
  }
  out += "</tbody></table>";
  return out;
}

std::string render_cheat_sheet(const std::vector<snippets::Snippet>& snippets,
                               const std::vector<snippets::Group>& groups, Clock::WallTime generated_at) {
  std::string out(kCheatSheetHead);
  out += minute_text(generated_at);
  out += "</p>";
  std::vector<snippets::Snippet> ungrouped;
  for (const auto& snippet : snippets)
    if (!snippet.group_id) ungrouped.push_back(snippet);
  if (!ungrouped.empty()) {
    out += "<h2>📁 Ungrouped</h2>";
    out += render_snippet_table(ungrouped);
  }
  for (const auto& group : groups) {
    std::vector<snippets::Snippet> members;
    for (const auto& snippet : snippets)
      if (snippet.group_id == group.uuid) members.push_back(snippet);
    if (!members.empty()) append_group_section(out, group, members);
  }
  out += "</body></html>";
  return out;
}

}  // namespace tavrelo::migration
