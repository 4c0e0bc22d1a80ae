#include "snippet_engine/types/snippet_enums.h"

namespace tavrelo::snippets {

namespace {

template <typename E>
E parse_or_default(std::string_view text, E fallback) {
  return json::variant_from_name<E>(text).value_or(fallback);
}

}  // namespace

MatchingMode parse_matching_mode(std::string_view text) { return parse_or_default(text, MatchingMode::Strict); }

CaseSensitivity parse_case_sensitivity(std::string_view text) {
  return parse_or_default(text, CaseSensitivity::CaseSensitive);
}

ContentType parse_content_type(std::string_view text) { return parse_or_default(text, ContentType::Text); }

std::string_view to_text(MatchingMode mode) { return json::variant_name(mode); }
std::string_view to_text(CaseSensitivity sensitivity) { return json::variant_name(sensitivity); }
std::string_view to_text(ContentType type) { return json::variant_name(type); }

}  // namespace tavrelo::snippets
