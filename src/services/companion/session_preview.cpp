#include "services/companion/session_preview.h"

#include <algorithm>
#include <array>

#include "utils/utf8.h"

namespace tavrelo::companion {

namespace {

constexpr std::size_t kPreviewChars = 60;

constexpr std::array<std::string_view, 7> kContextLabels = {
    "Captured context:",
    "Attached document context:",
    "Captured text:",
    "Highlighted text:",
    "Page text:",
    "Visual context: current screen capture attached.",
    "Visual context: snippet attachment image loaded.",
};
constexpr std::array<std::string_view, 2> kContextLinePrefixes = {"Foreground app:", "Document \""};

bool is_context_label(std::string_view line) {
  return std::find(kContextLabels.begin(), kContextLabels.end(), line) != kContextLabels.end() ||
         std::any_of(kContextLinePrefixes.begin(), kContextLinePrefixes.end(),
                     [line](std::string_view prefix) { return line.starts_with(prefix); });
}

// The text after the first "):" that follows "Saved prompt (", else the whole text.
std::string_view saved_prompt_text(std::string_view message) {
  const auto saved = message.find("Saved prompt (");
  if (saved == std::string_view::npos) return message;
  const std::string_view rest = message.substr(saved);
  const auto close = rest.find("):");
  return close == std::string_view::npos ? message : rest.substr(close + 2);
}

}  // namespace

std::string first_meaningful_line(std::string_view text) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = utf8::trim_white_space(line);
    if (!line.empty() && !is_context_label(line)) return std::string(line);
  }
  return std::string(kEmptySessionPreview);
}

std::string session_preview(std::string_view message) {
  const std::string line = first_meaningful_line(saved_prompt_text(message));
  if (utf8::count_chars(line) <= kPreviewChars) return line;
  return std::string(utf8::first_chars(line, kPreviewChars)) + "...";
}

}  // namespace tavrelo::companion
