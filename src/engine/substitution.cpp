#include "engine/substitution.h"

#include <fstream>
#include <iterator>

#include "injection/saved_clipboard.h"
#include "injection/text_injection.h"
#include "database/runtime_settings.h"
#include "engine/case_adaptation.h"
#include "snippet_engine/types/attachment_item.h"
#include "utils/base64.h"
#include "utils/log.h"
#include "utils/utf8.h"
#include "variable/input/input_variables.h"

namespace tavrelo::engine {

namespace {

using namespace std::chrono_literals;
using snippets::ContentType;

constexpr std::string_view kSubstitutionLogTarget = "tavrelo_lib::engine::substitution";
constexpr std::string_view kInjectionTarget = "tavrelo_lib::engine::injection";
constexpr std::uint64_t kDefaultEraseDelayMs = 15;

const char* flag(bool value) {
  return value ? "true" : "false";
}

std::optional<std::string> preference(SubstitutionServices& services, std::string_view key) {
  return services.read_preference ? services.read_preference(key) : std::nullopt;
}

std::int64_t elapsed_ms(Clock& clock, Clock::SteadyTime start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock.steady_now() - start).count();
}

std::string inject_text_fragments(SubstitutionServices& services, std::string_view text,
                                  std::optional<std::int32_t> caret) {
  if (services.inject_fragments) return services.inject_fragments(text, caret);
  services.injector.inject_text(text);
  return std::string(text);
}

void inject_content_file(SubstitutionServices& services, const snippets::Snippet& snippet,
                         std::string_view default_name, bool pause_first) {
  if (!services.resolve_content_file) return;
  const auto path = services.resolve_content_file(snippet, default_name);
  if (!path) return;
  if (pause_first) services.keys.wait(150ms);
  services.injector.inject_file(*path);
}

std::optional<std::filesystem::path> stored_attachment_path(SubstitutionServices& services,
                                                            const snippets::Snippet& snippet,
                                                            const snippets::AttachmentItem& item) {
  if (!services.attachments_dir) return std::nullopt;
  const auto dir = services.attachments_dir();
  if (!dir) return std::nullopt;
  return *dir / snippet.uuid / (item.id + "_" + item.file_name);
}

void inject_image_attachment(SubstitutionServices& services, const snippets::Snippet& snippet,
                             const snippets::AttachmentItem& item) {
  const bool terminal = services.foreground_is_terminal && services.foreground_is_terminal();
  std::optional<std::filesystem::path> file;
  std::error_code ignored;
  if (item.file_path && std::filesystem::exists(*item.file_path, ignored)) {
    file = std::filesystem::path(*item.file_path);
  } else if (auto stored = stored_attachment_path(services, snippet, item);
             stored && std::filesystem::exists(*stored, ignored)) {
    file = stored;
  }
  if (!file) {
    if (item.image_data) services.injector.inject_image(*item.image_data);
    return;
  }
  if (terminal) {
    services.injector.inject_file(file->string());
    return;
  }
  std::ifstream in(*file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    log::warn(kInjectionTarget, "[ENGINE] Image attachment file read failed (" + file->string() +
                                    "), falling back to file drop: read error");
    services.injector.inject_file(file->string());
    return;
  }
  services.injector.inject_image(base64_encode(bytes));
}

void inject_file_attachment(SubstitutionServices& services, const snippets::Snippet& snippet,
                            const snippets::AttachmentItem& item) {
  std::optional<std::filesystem::path> path;
  if (item.file_path)
    path = std::filesystem::path(*item.file_path);
  else
    path = stored_attachment_path(services, snippet, item);
  if (!path) return;
  const std::string text = path->string();
  if (!utf8::is_valid(text)) {
    log::warn(kInjectionTarget,
              "[ENGINE] Attachment path is not valid UTF-8, skipping injection: " + utf8::to_valid(text));
    return;
  }
  std::error_code ignored;
  if (!std::filesystem::exists(*path, ignored)) {
    log::warn(kInjectionTarget, "[ENGINE] Attachment file not found: " + text);
    return;
  }
  services.injector.inject_file(text);
}

// Returns the text `inject_fragments` injected (empty for content types without text).
std::string inject_by_content(SubstitutionServices& services, const snippets::Snippet& snippet,
                              std::string_view text, std::optional<std::int32_t> caret) {
  if (snippet.attachments) {
    std::string injected = inject_text_fragments(services, text, caret);
    auto items = snippets::parse_attachment_items(*snippet.attachments);
    if (!items) return injected;
    for (const auto& item : *items) {
      services.keys.wait(200ms);
      if (item.type == "image")
        inject_image_attachment(services, snippet, item);
      else if (item.type == "file" || item.type == "audio" || item.type == "video")
        inject_file_attachment(services, snippet, item);
    }
    return injected;
  }
  switch (snippet.content_type) {
    case ContentType::Text:
    case ContentType::TextWithFile:
    case ContentType::RichText:
    case ContentType::Custom:
      return inject_text_fragments(services, text, caret);
    case ContentType::Image:
      if (snippet.image_data) services.injector.inject_image(*snippet.image_data);
      return {};
    case ContentType::Both: {
      std::string injected = inject_text_fragments(services, text, caret);
      if (snippet.image_data) {
        services.keys.wait(150ms);
        services.injector.inject_image(*snippet.image_data);
      }
      return injected;
    }
    case ContentType::File:
      inject_content_file(services, snippet, "file", false);
      return {};
    case ContentType::Audio:
      inject_content_file(services, snippet, "audio.mp3", false);
      return {};
    case ContentType::Video:
      inject_content_file(services, snippet, "video.mp4", false);
      return {};
    case ContentType::AudioWithText: {
      std::string injected = inject_text_fragments(services, text, caret);
      inject_content_file(services, snippet, "audio.mp3", true);
      return injected;
    }
    case ContentType::VideoWithText: {
      std::string injected = inject_text_fragments(services, text, caret);
      inject_content_file(services, snippet, "video.mp4", true);
      return injected;
    }
  }
  return {};
}

bool leaves_text_on_clipboard(ContentType type) {
  return type == ContentType::Text || type == ContentType::Both || type == ContentType::AudioWithText ||
         type == ContentType::VideoWithText || type == ContentType::RichText || type == ContentType::Custom;
}

}  // namespace

SubstitutionOutcome run_substitution(const trigger::SubstitutionRequest& request,
                                     SubstitutionServices& services) {
  const snippets::Snippet& snippet = request.snippet;
  // The keyword is what the user typed: only its length is logged.
  log::info(kSubstitutionLogTarget, "[ENGINE] Starting substitution for uuid='" + snippet.uuid +
                                        "' (keyword_len=" + std::to_string(snippet.keyword.size()) +
                                        ", is_manual=" + flag(request.is_manual) +
                                        ", trailing_space=" + flag(request.trailing_space) +
                                        ", case_style=" + std::string(trigger::to_text(request.case_style)) +
                                        ", dry_run=" + flag(request.dry_run) + ")");
  const Clock::SteadyTime start = services.clock.steady_now();
  const bool evaluates = !request.literal_text;
  const bool wants_clipboard = evaluates && snippet.snippet.find("#{clipboard}") != std::string::npos;
  const bool wants_selection = evaluates && snippet.snippet.find("#{selection}") != std::string::npos;

  variable::CaptureContext capture;
  if (wants_clipboard) {
    capture.clipboard = clipboard::read_clipboard_text_with_retry(services.clipboard, services.keys.clock());
    if (capture.clipboard && capture.clipboard->empty()) capture.clipboard.reset();
  }
  std::optional<clipboard::SavedClipboard> saved;
  if (wants_selection && !request.dry_run) {
    services.keys.wait(50ms);
    saved = clipboard::save_text_and_image(services.clipboard);
    services.injector.send_copy_chord();
    services.keys.wait(50ms);
    capture.selection = clipboard::read_clipboard_text_with_retry(services.clipboard, services.keys.clock());
  }
  auto restore_clipboard = [&] {
    if (saved) clipboard::restore_image_or_text(services.clipboard, services.keys, *saved);
  };

  std::string text = snippet.snippet;
  std::optional<std::int32_t> caret;
  if (request.literal_text) {
    // A NUL would open a key or AI step in the injection.
    std::erase(text, '\0');
    caret = request.caret_offset;
  } else if (services.resolve_input_variables && variable::has_unescaped_input_variable(text)) {
    auto resolved = services.resolve_input_variables(text);
    if (!resolved) {
      log::error(kSubstitutionLogTarget,
                 "[ENGINE] Input variable resolution failed: " + resolved.error_text());
      restore_clipboard();
      return {};
    }
    text = std::move(resolved).value();
  }

  if (evaluates && services.evaluate) {
    if (auto evaluated = services.evaluate(text, capture)) {
      text = std::move(evaluated->text);
      caret = evaluated->cursor_offset;
    } else {
      log::error(kSubstitutionLogTarget, "[ENGINE] Variable evaluation failed: " + evaluated.error_text());
    }
  }
  restore_clipboard();

  std::string final_text = adapt_case(text, request.case_style);
  if (request.dry_run) return {final_text, false};

  // Taken before the erase, so the elapsed time covers capture, input and evaluation but not the
  // injection; handed to the writers once the text is in, so that waking them never delays it.
  const UsageRecord usage{.uuid = snippet.uuid,
                          .keyword = snippet.keyword,
                          .name = snippet.name,
                          .final_text = final_text,
                          .elapsed_ms = elapsed_ms(services.clock, start),
                          .triggered_at = services.clock.now()};

  SubstitutionOutcome outcome{final_text, false};
  if (!request.is_manual) {
    const std::optional<std::size_t> delivered =
        services.take_delivered_chars ? services.take_delivered_chars() : std::optional<std::size_t>(0);
    if (!delivered) {
      log::info(kSubstitutionLogTarget, "[ENGINE] An edit reached the application before the erase; keyword left as typed");
      return outcome;
    }
    const std::size_t erase = utf8::count_chars(snippet.keyword) + (request.trailing_space ? 1 : 0) +
                              utf8::count_chars(request.typed_ahead) + *delivered;
    services.injector.erase_typed_chars(erase);
    outcome.erased = true;
    const auto stored = preference(services, "substitution_erase_delay_ms");
    const auto delay = stored ? database::parse_unsigned_decimal(*stored) : std::nullopt;
    services.keys.wait(std::chrono::milliseconds(delay.value_or(kDefaultEraseDelayMs)));
  }

  // A copy the user makes while the text goes in is newer than the text: it stays on the clipboard.
  const std::uint32_t clipboard_before = services.clipboard.sequence_number();
  const std::string injected = inject_by_content(services, snippet, final_text, caret);
  if (leaves_text_on_clipboard(snippet.content_type) && !injected.empty() &&
      preference(services, "snippet_output_to_clipboard").value_or("") != "false" &&
      services.leave_text_on_clipboard) {
    services.leave_text_on_clipboard(injected, clipboard_before);
  }
  if (services.record_usage) services.record_usage(usage);
  if (services.notify && preference(services, "notifications_enabled").value_or("") == "true")
    services.notify("Snippet Triggered", "'" + snippet.name + "' has been expanded");
  return outcome;
}

}  // namespace tavrelo::engine
