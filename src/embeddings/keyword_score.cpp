#include "embeddings/keyword_score.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace tavrelo::embeddings {

std::string lower_case(std::string_view text) {
  // Most texts are plain ASCII, whose lower case needs no conversion to UTF-16 and back.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.toLower(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

std::optional<float> keyword_score(const KeywordFields& fields, std::string_view lowered_query) {
  auto contains = [&](const std::string& field) { return field.find(lowered_query) != std::string::npos; };
  const std::string keyword = lower_case(fields.keyword);
  const std::string name = lower_case(fields.name);
  float score = keyword == lowered_query ? 1.0f : contains(keyword) ? 0.8f : 0.0f;
  if (name == lowered_query) {
    score = std::max(score, 0.9f);
  } else if (contains(name)) {
    score = std::max(score, 0.7f);
  }
  if (contains(lower_case(fields.description))) score = std::max(score, 0.5f);
  if (contains(lower_case(fields.content))) return std::max(score, 0.3f);
  if (score > 0.0f) return score;
  return std::nullopt;
}

}  // namespace tavrelo::embeddings
