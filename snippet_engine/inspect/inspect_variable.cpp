#include "snippet_engine/inspect/inspect_variable.h"

#include "snippet_engine/inspect/text_util.h"
#include "utils/regex.h"

namespace tavrelo::inspect {

namespace {

constexpr std::string_view kLiteralHashPlaceholder = "\u200BLITERAL_HASH\u200B";

const Regex* variable_pattern() {
  static const Regex::Pointer pattern = [] {
    auto compiled = Regex::compile(R"(#\{inspect:([^}]+)\})");
    return compiled ? *compiled : nullptr;
  }();
  return pattern.get();
}

// The first "|" not directly preceded by a backslash.
std::size_t find_separator(std::string_view inner) {
  for (std::size_t i = 0; i < inner.size(); ++i)
    if (inner[i] == '|' && (i == 0 || inner[i - 1] != '\\')) return i;
  return std::string_view::npos;
}

std::optional<RefusalReason> classify_url(std::string_view url) {
  if (url.starts_with("http://")) return RefusalReason::PlainHttp;
  if (url.size() >= 8 && url.starts_with("https://")) return std::nullopt;
  return RefusalReason::NotHttps;
}

}  // namespace

bool has_inspect_variable(std::string_view text) {
  const Regex* pattern = variable_pattern();
  return pattern != nullptr && pattern->is_match(text);
}

ParsedInspectVariables parse_inspect_variables(std::string_view text) {
  ParsedInspectVariables parsed;
  const Regex* pattern = variable_pattern();
  if (pattern == nullptr) return parsed;
  for (const auto& match : pattern->find_all(text)) {
    std::string raw(match.text());
    const std::string_view inner = *match.group(1);
    if (inner.find("#{") != std::string_view::npos) {
      parsed.refused.push_back({std::move(raw), RefusalReason::NestedVariable});
      continue;
    }
    const std::size_t separator = find_separator(inner);
    const std::string_view url = trim_unicode(inner.substr(0, separator));
    if (auto refusal = classify_url(url)) {
      parsed.refused.push_back({std::move(raw), *refusal});
      continue;
    }
    std::optional<std::string> selector;
    if (separator != std::string_view::npos) {
      const std::string unescaped = unescape_pipes(inner.substr(separator + 1));
      const std::string_view trimmed = trim_unicode(unescaped);
      if (!trimmed.empty()) selector = std::string(trimmed);
    }
    parsed.accepted.push_back({std::move(raw), std::string(url), std::move(selector)});
  }
  return parsed;
}

std::string_view refusal_text(RefusalReason reason) {
  return reason == RefusalReason::PlainHttp ? "[Inspect: HTTPS required]" : "[Inspect: Invalid URL]";
}

std::string as_literal_text(std::string_view text) {
  return replace_all(replace_all(text, std::string_view("\0", 1), ""), "#{", kLiteralHashPlaceholder);
}

}  // namespace tavrelo::inspect
