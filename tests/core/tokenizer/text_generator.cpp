#include "core/tokenizer/text_generator.h"

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string_view>

namespace tavrelo::tokenizer {
namespace {

void append_code_point(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Whether PCRE2's Unicode tables know the code point. The reference engine may know a newer
// Unicode version; characters added since then would be classed differently by design.
class AssignedCodePoints {
 public:
  AssignedCodePoints() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(R"(\p{Cn})"), PCRE2_ZERO_TERMINATED, PCRE2_UTF,
                              &error, &offset, nullptr));
    match_.reset(pcre2_match_data_create(1, nullptr));
  }

  bool contains(char32_t cp) const {
    std::string text;
    append_code_point(text, cp);
    return pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                       match_.get(), nullptr) == PCRE2_ERROR_NOMATCH;
  }

 private:
  struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
  };
  struct MatchDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
  };
  std::unique_ptr<pcre2_code, CodeDeleter> code_;
  std::unique_ptr<pcre2_match_data, MatchDeleter> match_;
};

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  std::string text() {
    const std::array<std::function<void(std::string&)>, 9> kinds = {
        [this](std::string& out) { contraction(out); }, [this](std::string& out) { cjk(out); },
        [this](std::string& out) { emoji(out); },       [this](std::string& out) { combining(out); },
        [this](std::string& out) { white_space(out); }, [this](std::string& out) { digits(out); },
        [this](std::string& out) { code(out); },        [this](std::string& out) { random_unicode(out); },
        [this](std::string& out) { prose(out); },
    };
    std::string out;
    // Half the texts keep to one kind; the others mix several.
    const bool mixed = below(2) == 0;
    const std::size_t kind = below(kinds.size());
    const std::size_t fragments = 1 + below(8);
    for (std::size_t i = 0; i < fragments; ++i) kinds[mixed ? below(kinds.size()) : kind](out);
    return out;
  }

 private:
  // Plain modulo keeps the sequence identical across standard libraries, unlike the distributions.
  std::size_t below(std::size_t bound) { return random_() % bound; }
  char32_t in_range(char32_t first, char32_t last) {
    return first + static_cast<char32_t>(below(last - first + 1));
  }

  template <std::size_t N>
  std::string_view pick(const std::array<std::string_view, N>& choices) {
    return choices[below(N)];
  }

  void contraction(std::string& out) {
    static constexpr std::array<std::string_view, 10> kWords = {"I",   "you", "they", "we",   "it",
                                                                "don", "SHE", "Who",  "that", "O"};
    static constexpr std::array<std::string_view, 9> kSuffixes = {"s",  "t", "re", "ve", "m",
                                                                  "ll", "d", "x",  "tis"};
    static constexpr std::array<std::string_view, 4> kApostrophes = {"'", "'", "\u2019", "''"};
    out += pick(kWords);
    out += pick(kApostrophes);
    for (const char c : pick(kSuffixes)) out += below(2) ? static_cast<char>(c - 'a' + 'A') : c;
    out += below(3) ? " " : below(2) ? "\n" : "";
  }

  void cjk(std::string& out) {
    static constexpr std::array<std::array<char32_t, 2>, 5> kBlocks = {{
        {0x4E00, 0x9FFF},
        {0x3041, 0x3096},
        {0x30A1, 0x30FA},
        {0xAC00, 0xD7A3},
        {0x3001, 0x3011},
    }};
    const std::size_t length = 1 + below(12);
    for (std::size_t i = 0; i < length; ++i) {
      const auto& block = kBlocks[below(kBlocks.size())];
      append_code_point(out, in_range(block[0], block[1]));
    }
  }

  void emoji(std::string& out) {
    static constexpr std::array<char32_t, 8> kPeople = {0x1F468, 0x1F469, 0x1F466, 0x1F467,
                                                        0x1F44D, 0x1F64B, 0x1F3C3, 0x1F9D1};
    const std::size_t members = 1 + below(4);
    for (std::size_t i = 0; i < members; ++i) {
      if (i > 0) append_code_point(out, 0x200D);  // zero-width joiner
      append_code_point(out, kPeople[below(kPeople.size())]);
      if (below(2)) append_code_point(out, in_range(0x1F3FB, 0x1F3FF));  // skin tone
    }
    if (below(4) == 0) append_code_point(out, 0xFE0F);
    if (below(4) == 0) {  // a flag
      append_code_point(out, in_range(0x1F1E6, 0x1F1FF));
      append_code_point(out, in_range(0x1F1E6, 0x1F1FF));
    }
    if (below(2)) append_code_point(out, in_range(0x1F300, 0x1F5FF));
    out += below(2) ? " " : "";
  }

  void combining(std::string& out) {
    static constexpr std::array<char32_t, 6> kBases = {'e', 'A', 0x0915, 0x05D0, ' ', '1'};
    const std::size_t letters = 1 + below(5);
    for (std::size_t i = 0; i < letters; ++i) {
      append_code_point(out, kBases[below(kBases.size())]);
      const std::size_t marks = below(4);
      for (std::size_t m = 0; m < marks; ++m) {
        append_code_point(out, below(3) ? in_range(0x0300, 0x036F) : in_range(0x093E, 0x094D));
      }
    }
  }

  void white_space(std::string& out) {
    static constexpr std::array<std::string_view, 12> kSpaces = {
        " ", " ", "  ", "\t", "\n", "\n\n", "\r\n", "\r", "\u00A0", "\u3000", "\u2028", "\u0085"};
    const std::size_t length = 1 + below(6);
    for (std::size_t i = 0; i < length; ++i) out += pick(kSpaces);
    if (below(2)) out += below(2) ? "word" : "!";
  }

  void digits(std::string& out) {
    static constexpr std::array<std::string_view, 6> kSeparators = {"", ",", ".", " ", "-", "\u00A0"};
    static constexpr std::array<char32_t, 4> kZeros = {'0', '0', 0x0660,
                                                       0xFF10};  // ASCII, Arabic-Indic, wide
    const std::size_t groups = 1 + below(4);
    for (std::size_t g = 0; g < groups; ++g) {
      if (g > 0) out += pick(kSeparators);
      const char32_t zero = kZeros[below(kZeros.size())];
      const std::size_t length = 1 + below(9);
      for (std::size_t i = 0; i < length; ++i)
        append_code_point(out, zero + static_cast<char32_t>(below(10)));
    }
    if (below(5) == 0) out += below(2) ? "\u00B2" : "\u216B";  // other numbers: superscript, Roman
  }

  void code(std::string& out) {
    static constexpr std::array<std::string_view, 24> kTokens = {
        "fn",      "main", "()", "{",  "}",  "return",   "x",         "+=", "==",   "->",  "std::vector<int>",
        "\"str\"", "'c'",  "//", "/*", "*/", "#include", "<stdio.h>", ";",  "0x1F", "i++", "self.value",
        "=>",      "`tpl`"};
    static constexpr std::array<std::string_view, 6> kGaps = {" ", "", "\n", "\n    ", "\n\t\t", "  "};
    const std::size_t length = 2 + below(12);
    for (std::size_t i = 0; i < length; ++i) {
      out += pick(kTokens);
      out += pick(kGaps);
    }
  }

  void random_unicode(std::string& out) {
    const std::size_t length = 1 + below(10);
    for (std::size_t i = 0; i < length;) {
      // Mostly the basic plane, where the scripts are; sometimes the supplementary planes.
      const char32_t cp = below(4) ? in_range(0x20, 0xFFFD) : in_range(0x10000, 0x2FFFF);
      if ((cp >= 0xD800 && cp <= 0xDFFF) || !assigned_.contains(cp)) continue;
      append_code_point(out, cp);
      ++i;
    }
  }

  void prose(std::string& out) {
    static constexpr std::array<std::string_view, 8> kSentences = {
        "The quick brown fox jumps over the lazy dog. ",
        "Hello, world!",
        "<|endoftext|>",
        "Ünïcödé wörds and naïve café façades. ",
        "It's 3:45pm — time for tea?",
        "See https://example.com/a?b=1&c=2",
        "   leading and trailing   ",
        "Email me at someone@example.org.\n"};
    out += pick(kSentences);
  }

  std::mt19937 random_;
  AssignedCodePoints assigned_;
};

}  // namespace

std::vector<std::string> generate_test_texts(std::size_t count, std::uint32_t seed) {
  Generator generator(seed);
  std::vector<std::string> texts;
  texts.reserve(count);
  while (texts.size() < count) texts.push_back(generator.text());
  return texts;
}

}  // namespace tavrelo::tokenizer
