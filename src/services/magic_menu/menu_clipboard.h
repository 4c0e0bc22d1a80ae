#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "utils/result.h"
#include "variable/template/evaluator.h"

// What the menus' copy commands do besides copying text.
namespace tavrelo::magic_menu {

inline constexpr std::string_view kClipboardWriteFailed = "Failed to write to the clipboard";
inline constexpr std::string_view kInvalidImageData = "The snippet's image data is not a readable image";

// The text evaluated as a snippet template (input form, clipboard capture and AI variables
// included); the text as given when evaluation fails.
std::string evaluate_menu_text(std::string_view text, const variable::TemplateEvaluator& evaluator);
// With an evaluator made now, so that it takes the template services installed at this moment.
std::string evaluate_menu_text(std::string_view text);

// Places the image of a base64 data value ("data:image/png;base64,..." or bare base64), and the
// companion text when given, on the clipboard. Base64 must be standard and canonically padded
// and the bytes an image; otherwise the clipboard is left as it was and `kInvalidImageData` is
// returned. A clipboard that cannot be opened gives `kClipboardWriteFailed`.
Status copy_image_data_to_clipboard(platform::Clipboard& clipboard, std::string_view value,
                                    const std::optional<std::string>& companion_text);

// Replaces the clipboard's content, in one opening, with the text (Unicode text) and the file (a
// file drop list naming it), each when given, so that a paste can take either. Fails with
// `kClipboardWriteFailed` when the clipboard cannot be opened or a given format is refused.
Status set_clipboard_text_and_files(platform::Clipboard& clipboard, const std::optional<std::string>& text,
                                    const std::optional<std::filesystem::path>& file);

// The text as "HTML Format" and as Unicode text, in one opening.
Status set_clipboard_html_and_text(platform::Clipboard& clipboard, std::string_view html);

}  // namespace tavrelo::magic_menu
