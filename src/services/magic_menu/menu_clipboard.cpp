#include "services/magic_menu/menu_clipboard.h"

#include "clipboard/image_injection.h"
#include "clipboard/temp_files.h"
#include "platform/image_codec.h"
#include "utils/base64.h"

namespace tavrelo::magic_menu {

std::string evaluate_menu_text(std::string_view text, const variable::TemplateEvaluator& evaluator) {
  auto evaluated = evaluator.expand_snippet_text(text);
  return evaluated.ok() ? std::move(evaluated).value().text : std::string(text);
}

std::string evaluate_menu_text(std::string_view text) {
  const variable::TemplateEvaluator evaluator;
  return evaluate_menu_text(text, evaluator);
}

void copy_image_data_to_clipboard(platform::Clipboard& clipboard, std::string_view value,
                                  const std::optional<std::string>& companion_text) {
  const auto bytes = base64_decode(clipboard::base64_part(value));
  if (!bytes.ok()) return;
  const auto image = platform::decode_image(*bytes);
  if (!image.ok()) return;
  clipboard::copy_image_bundle_to_clipboard(clipboard, companion_text, *image);
}

}  // namespace tavrelo::magic_menu
