#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "variable/template/evaluator.h"

// What the menus' copy commands do besides copying text.
namespace tavrelo::magic_menu {

// The text evaluated as a snippet template (input form, clipboard capture and AI variables
// included); the text as given when evaluation fails.
std::string evaluate_menu_text(std::string_view text, const variable::TemplateEvaluator& evaluator);
// With an evaluator made now, so that it takes the template services installed at this moment.
std::string evaluate_menu_text(std::string_view text);

// Places the image of a base64 data value ("data:image/png;base64,..." or bare base64), and the
// companion text when given, on the clipboard. Base64 must be standard and canonically padded
// and the bytes an image; otherwise the clipboard is left as it was. Never reports a failure.
void copy_image_data_to_clipboard(platform::Clipboard& clipboard, std::string_view value,
                                  const std::optional<std::string>& companion_text);

}  // namespace tavrelo::magic_menu
