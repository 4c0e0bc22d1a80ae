#pragma once

#include <array>
#include <string_view>

#include "utils/json_record.h"

namespace tavrelo::snippets {

enum class MatchingMode { Strict, Loose };
enum class CaseSensitivity { CaseSensitive, CaseInsensitive };
enum class ContentType { Text, Image, Both, File, TextWithFile, Audio, Video, AudioWithText, VideoWithText, RichText, Custom };

// Stored texts are read leniently: anything that is not exactly another variant's name is the
// default, so a misspelt column never makes a row unreadable.
MatchingMode parse_matching_mode(std::string_view text);
CaseSensitivity parse_case_sensitivity(std::string_view text);
ContentType parse_content_type(std::string_view text);

std::string_view to_text(MatchingMode mode);
std::string_view to_text(CaseSensitivity sensitivity);
std::string_view to_text(ContentType type);

}  // namespace tavrelo::snippets

namespace tavrelo::json {

template <>
struct EnumTraits<snippets::MatchingMode> {
  using E = snippets::MatchingMode;
  static constexpr std::string_view name = "MatchingMode";
  static constexpr std::array variants{Variant{E::Strict, "Strict"}, Variant{E::Loose, "Loose"}};
};

template <>
struct EnumTraits<snippets::CaseSensitivity> {
  using E = snippets::CaseSensitivity;
  static constexpr std::string_view name = "CaseSensitivity";
  static constexpr std::array variants{Variant{E::CaseSensitive, "CaseSensitive"},
                                       Variant{E::CaseInsensitive, "CaseInsensitive"}};
};

template <>
struct EnumTraits<snippets::ContentType> {
  using E = snippets::ContentType;
  static constexpr std::string_view name = "ContentType";
  static constexpr std::array variants{
      Variant{E::Text, "Text"},
      Variant{E::Image, "Image"},
      Variant{E::Both, "Both"},
      Variant{E::File, "File"},
      Variant{E::TextWithFile, "TextWithFile"},
      Variant{E::Audio, "Audio"},
      Variant{E::Video, "Video"},
      Variant{E::AudioWithText, "AudioWithText"},
      Variant{E::VideoWithText, "VideoWithText"},
      Variant{E::RichText, "RichText"},
      Variant{E::Custom, "Custom"},
  };
};

}  // namespace tavrelo::json
