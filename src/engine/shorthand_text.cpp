#include "engine/shorthand_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "utils/ascii.h"
#include "utils/utf8.h"

namespace tavrelo::engine {

namespace {

// Tested in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kDictionary{{
    {"yg", "yang"},      {"dgn", "dengan"}, {"utk", "untuk"},     {"krn", "karena"}, {"sy", "saya"},
    {"km", "kamu"},      {"blm", "belum"},  {"sdh", "sudah"},     {"tp", "tapi"},    {"bgt", "banget"},
    {"bgtu", "begitu"},  {"gak", "tidak"},  {"pdhal", "padahal"}, {"ngga", "tidak"}, {"nggak", "tidak"},
    {"kpn", "kapan"},    {"gmn", "gimana"}, {"knp", "kenapa"},    {"tdk", "tidak"},  {"bkn", "bukan"},
    {"jd", "jadi"},      {"dr", "dari"},    {"dlm", "dalam"},     {"kpd", "kepada"}, {"scr", "secara"},
    {"pdhl", "padahal"},
}};

constexpr std::string_view kPromptHead =
    "Anda adalah mesin normalisasi teks Bahasa Indonesia. Perbaiki hanya singkatan, typo, kapitalisasi, "
    "spasi, dan tanda baca. Pertahankan makna, gaya bahasa, tingkat keformalan, nama, angka, tanggal, URL, "
    "email, emoji, dan istilah teknis. Jangan menambah informasi, penjelasan, atau asumsi. Jika teks sudah "
    "baik, kembalikan tanpa perubahan. Keluarkan hanya teks hasil.";

constexpr std::string_view kLabels[] = {
    "Hasil:", "Hasil :", "hasil:", "hasil :", "**Hasil:**", "**Hasil :**"};

std::string_view trim_chars(std::string_view text, char c) {
  while (!text.empty() && text.front() == c) text.remove_prefix(1);
  while (!text.empty() && text.back() == c) text.remove_suffix(1);
  return text;
}

std::string_view trim_quotes_and_blanks(std::string_view text) {
  return utf8::trim_white_space(trim_chars(trim_chars(utf8::trim_white_space(text), '"'), '\''));
}

}  // namespace

std::optional<std::string> expand_shorthand_words(std::string_view text) {
  const std::string key = ascii::lower(utf8::trim_white_space(text));
  for (const auto& [abbreviation, word] : kDictionary)
    if (abbreviation == key) return std::string(word);
  return std::nullopt;
}

std::string apply_word_case(std::string_view typed, std::string_view word) {
  if (typed.empty()) return std::string(word);
  const bool has_lower =
      std::any_of(typed.begin(), typed.end(), [](unsigned char c) { return std::islower(c); });
  if (!has_lower && typed.size() > 1) return ascii::upper(word);
  if (std::isupper(static_cast<unsigned char>(typed.front())) && !word.empty())
    return ascii::upper(word.substr(0, 1)) + std::string(word.substr(1));
  return std::string(word);
}

std::string shorthand_prompt(std::string_view text) {
  return std::string(kPromptHead) + "\n\nInput: " + std::string(text) + "\nHasil:";
}

std::string strip_result_label(std::string_view answer) {
  std::string_view text = trim_quotes_and_blanks(answer);
  for (std::string_view label : kLabels) {
    if (text.starts_with(label)) {
      text.remove_prefix(label.size());
      break;
    }
  }
  return std::string(trim_quotes_and_blanks(text));
}

}  // namespace tavrelo::engine
