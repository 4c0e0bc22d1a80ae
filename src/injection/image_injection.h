#pragma once

#include <optional>
#include <string_view>

#include "injection/injection_context.h"
#include "platform/types.h"

// Images and files pasted into the foreground application; terminals get a quoted path typed.
namespace tavrelo::clipboard {

void inject_image(InjectionContext& context, std::string_view image);
void inject_text_and_image(InjectionContext& context, std::string_view text, std::string_view image);
void inject_file(InjectionContext& context, std::string_view path);

// The paste queue's bundle: the optional text and the image as a 24-bit bitmap. False when the
// clipboard could not be opened.
bool copy_image_bundle_to_clipboard(platform::Clipboard& clipboard, const std::optional<std::string>& text,
                                    const platform::RgbaImage& image);

}  // namespace tavrelo::clipboard
