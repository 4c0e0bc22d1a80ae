// Cleaning the model's answer into a title.
#include "services/companion/session_title.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>

#include "services/companion/text_words.h"
#include "utils/utf8.h"

namespace tavrelo::companion {

namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kJsonFence = "```json";
constexpr std::size_t kMaxTitleBytes = 80;
constexpr std::size_t kCutBelowBytes = 78;
constexpr std::size_t kShortKeyBytes = 4;

// Answers that name no topic: the keep signal, the prompt names the model is told to avoid, and
// the lists' own placeholders.
constexpr std::array<std::string_view, 11> kRejectedKeys = {
    "",          "keep",    "summ",      "kyy",      "manual",      "manualrequest",
    "summarize", "summary", "translate", "untitled", "emptysession",
};

void strip_repeated_prefix(std::string_view& text, std::string_view prefix) {
  while (text.starts_with(prefix)) text.remove_prefix(prefix.size());
}

void strip_repeated_suffix(std::string_view& text, std::string_view suffix) {
  while (text.ends_with(suffix)) text.remove_suffix(suffix.size());
}

void strip_char_both_ends(std::string_view& text, char c) {
  while (!text.empty() && text.front() == c) text.remove_prefix(1);
  while (!text.empty() && text.back() == c) text.remove_suffix(1);
}

std::string_view without_fences_and_quotes(std::string_view text) {
  text = utf8::trim_white_space(text);
  if (text.starts_with(kFence)) {
    strip_repeated_prefix(text, kJsonFence);
    strip_repeated_prefix(text, kFence);
  }
  strip_repeated_suffix(text, kFence);
  text = utf8::trim_white_space(text);
  for (const char quote : {'"', '\'', '`'}) strip_char_both_ends(text, quote);
  return text;
}

bool is_alphanumeric(UChar32 c) {
  if (u_isUAlphabetic(c)) return true;
  const auto category = u_charType(c);
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

// The lower-cased text with everything but letters and digits removed.
std::string title_key(std::string_view text) {
  icu::UnicodeString lowered = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  lowered.toLower(icu::Locale::getRoot());
  icu::UnicodeString kept;
  for (int32_t i = 0; i < lowered.length(); i = lowered.moveIndex32(i, 1)) {
    const UChar32 c = lowered.char32At(i);
    if (is_alphanumeric(c)) kept.append(c);
  }
  std::string key;
  kept.toUTF8String(key);
  return key;
}

bool has_ascii_letter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

bool is_rejected(std::string_view title, std::size_t word_count) {
  const std::string key = title_key(title);
  if (std::find(kRejectedKeys.begin(), kRejectedKeys.end(), key) != kRejectedKeys.end()) return true;
  if (key.size() <= kShortKeyBytes && word_count == 1) return true;
  return !has_ascii_letter(title);
}

// The longest whole-character prefix below 78 bytes, trailing white space removed, and "...".
// The title never starts with white space, so trimming only touches its end.
std::string shortened(std::string_view title) {
  return std::string(utf8::trim_white_space(utf8::first_bytes(title, kCutBelowBytes - 1))) + "...";
}

}  // namespace

std::optional<std::string> clean_session_title(std::string_view text) {
  const auto words = white_space_words(without_fences_and_quotes(text));
  const std::string title = utf8::join(words, " ");
  if (is_rejected(title, words.size())) return std::nullopt;
  if (title.size() > kMaxTitleBytes) return shortened(title);
  return title;
}

}  // namespace tavrelo::companion
