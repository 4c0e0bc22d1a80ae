#include "engine/fragment_injection.h"

#include <cstdlib>

#include "variable/template/fragments.h"

namespace tavrelo::engine {

const std::string_view kAiFragmentSystemPrompt =
    "You are an inline text completion engine for a snippet manager. Your generated text will be directly "
    "pasted into the user's active application at their cursor. NEVER include conversational preambles like "
    "'Here is your text:', 'Sure, here are some options:'. DO NOT format with markdown (like **bold** or "
    "bullet "
    "points) unless explicitly requested in the prompt. Output ONLY the raw generated text that directly "
    "fulfills the prompt. Be extremely concise and output only what is asked.";

namespace {

constexpr std::size_t kPlaceholderChars = 4;

// Erases `erase` characters with Backspace and types `text`, with the user's modifiers lifted
// for the while and pressed again afterwards.
void erase_and_type(clipboard::KeySender& keys, std::size_t erase, std::string_view text) {
  const auto released = keys.release_held_modifiers();
  for (std::size_t i = 0; i < erase; ++i) keys.tap_key(platform::vk::kBackspace);
  if (!text.empty()) keys.type_text(text);
  keys.press_keys_down(released);
}

// Streams the completion in place of a placeholder; returns the answer typed.
std::string inject_ai_completion(const std::string& prompt, FragmentTargets& targets) {
  targets.ai_cancel.store(false);
  erase_and_type(targets.keys, 0, kAiPlaceholder);
  const platform::WindowHandle window = targets.foreground_window();
  bool placeholder_pending = true;
  std::string typed;

  // Errors end the stream; they are not reported further.
  (void)targets.ai.stream_completion(
      prompt, std::string(kAiFragmentSystemPrompt), [&](std::string_view piece) {
        const std::size_t erase = placeholder_pending ? kPlaceholderChars : 0;
        placeholder_pending = false;
        if (targets.foreground_window() != window) targets.ai_cancel.store(true);
        const bool cancelled = targets.ai_cancel.load();
        const std::string_view to_type = cancelled ? std::string_view() : piece;
        typed += to_type;
        if (erase > 0 || !to_type.empty()) erase_and_type(targets.keys, erase, to_type);
        return !cancelled;
      });

  if (placeholder_pending) erase_and_type(targets.keys, kPlaceholderChars, {});
  return typed;
}

// The delay as a duration the clock can add to its time without overflowing; longer delays are
// waits without end all the same.
std::chrono::milliseconds delay_duration(std::uint64_t milliseconds) {
  constexpr auto kLongest = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Duration::max()) / 2;
  return milliseconds > static_cast<std::uint64_t>(kLongest.count())
             ? kLongest
             : std::chrono::milliseconds(milliseconds);
}

void move_caret(clipboard::Injector& injector, std::int32_t offset) {
  if (injector.move_caret_by_automation(offset)) return;
  const auto distance = static_cast<std::size_t>(std::abs(static_cast<std::int64_t>(offset)));
  if (offset > 0) injector.move_caret_right(distance);
  if (offset < 0) injector.move_caret_left(distance);
}

}  // namespace

std::string inject_fragments(std::string_view text, std::optional<std::int32_t> caret_offset,
                             FragmentTargets targets) {
  if (text.empty() && !caret_offset) return {};
  const std::vector<variable::Fragment> fragments = variable::parse_fragments(text);
  const bool types_text =
      std::any_of(fragments.begin(), fragments.end(), [](const variable::Fragment& fragment) {
        return std::holds_alternative<variable::AiFragment>(fragment);
      });

  std::string injected;
  for (const variable::Fragment& fragment : fragments) {
    if (const auto* part = std::get_if<variable::TextFragment>(&fragment)) {
      injected += part->text;
      // A paste would land before the streamed answer is typed: keep everything typed.
      types_text ? targets.keys.type_text(part->text) : targets.injector.inject_text(part->text);
    } else if (const auto* key = std::get_if<variable::KeyFragment>(&fragment)) {
      for (std::uint64_t i = 0; i < key->count; ++i) targets.injector.press_key(key->key);
    } else if (const auto* delay = std::get_if<variable::DelayFragment>(&fragment)) {
      targets.keys.wait(delay_duration(delay->milliseconds));
    } else if (const auto* shortcut = std::get_if<variable::ShortcutFragment>(&fragment)) {
      targets.injector.press_chord(shortcut->held, shortcut->key);
    } else if (const auto* ai = std::get_if<variable::AiFragment>(&fragment)) {
      injected += inject_ai_completion(ai->prompt, targets);
    }
  }
  if (caret_offset && *caret_offset != 0) move_caret(targets.injector, *caret_offset);
  return injected;
}

}  // namespace tavrelo::engine
