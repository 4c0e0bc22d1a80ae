#pragma once

#include <string_view>

// The clipboard content types, stored by name in `clipboard_history.content_type`.
namespace tavrelo::clipboard {

inline constexpr std::string_view kTextType = "Text";
inline constexpr std::string_view kLinkType = "Link";
inline constexpr std::string_view kCodeType = "Code";
inline constexpr std::string_view kRichTextType = "RichText";
inline constexpr std::string_view kImageType = "Image";
inline constexpr std::string_view kTypedType = "Typed";

// The content of an image entry captured from the clipboard.
inline constexpr std::string_view kImageCopiedContent = "[Image copied]";

}  // namespace tavrelo::clipboard
