#include "services/magic_menu/snippet_copy.h"

#include <filesystem>
#include <optional>
#include <string>

#include "services/magic_menu/menu_clipboard.h"
#include "services/magic_menu/staged_copy.h"
#include "utils/utf8.h"

namespace tavrelo::magic_menu {

namespace {

using snippets::ContentType;

Error nothing_to_copy() {
  return Error(std::string(kNothingToCopy));
}

// The evaluated snippet text, for the types that carry one; none for an empty text.
std::optional<std::string> companion_text(const snippets::Snippet& snippet) {
  switch (snippet.content_type) {
    case ContentType::Image:
    case ContentType::File:
    case ContentType::Audio:
    case ContentType::Video:
      return std::nullopt;
    default:
      break;
  }
  if (snippet.snippet.empty()) return std::nullopt;
  return evaluate_menu_text(snippet.snippet);
}

Status copy_text(platform::Clipboard& clipboard, const std::optional<std::string>& text) {
  if (!text) return nothing_to_copy();
  return set_clipboard_text_and_files(clipboard, text, std::nullopt);
}

Status copy_image(const snippets::Snippet& snippet, platform::Clipboard& clipboard,
                  const std::optional<std::string>& text) {
  if (!snippet.image_data) return copy_text(clipboard, text);
  Status copied = copy_image_data_to_clipboard(clipboard, *snippet.image_data, text);
  // An unreadable image still leaves the text worth copying.
  if (!copied.ok() && copied.error_text() == kInvalidImageData && text) return copy_text(clipboard, text);
  return copied;
}

Status copy_with_file(const snippets::Snippet& snippet, platform::Clipboard& clipboard,
                      platform::KnownFolders& folders, const std::optional<std::string>& text) {
  std::optional<std::filesystem::path> file;
  std::optional<Error> staging_failure;
  if (snippet.file_data) {
    auto staged = stage_file_copy(folders, staged_file_name(snippet), *snippet.file_data);
    if (staged.ok())
      file = std::move(staged).value();
    else
      staging_failure = staged.error();
  }
  if (!text && !file) return staging_failure ? *staging_failure : nothing_to_copy();
  return set_clipboard_text_and_files(clipboard, text, file);
}

}  // namespace

Status copy_snippet_to_clipboard(const snippets::Snippet& snippet, platform::Clipboard& clipboard,
                                 platform::KnownFolders& folders) {
  const std::optional<std::string> text = companion_text(snippet);
  switch (snippet.content_type) {
    case ContentType::Text:
      // An empty text is no content at all: the clipboard keeps what it had.
      if (!text) return {};
      return copy_text(clipboard, text);
    case ContentType::Custom:
      return copy_text(clipboard, text);
    case ContentType::RichText: {
      const std::string_view html = text ? utf8::trim_white_space(*text) : std::string_view();
      if (html.empty()) return nothing_to_copy();
      return set_clipboard_html_and_text(clipboard, html);
    }
    case ContentType::Image:
    case ContentType::Both:
      return copy_image(snippet, clipboard, text);
    case ContentType::File:
    case ContentType::TextWithFile:
    case ContentType::Audio:
    case ContentType::Video:
    case ContentType::AudioWithText:
    case ContentType::VideoWithText:
      return copy_with_file(snippet, clipboard, folders, text);
  }
  return nothing_to_copy();
}

}  // namespace tavrelo::magic_menu
