#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ollama/client.h"
#include "utils/json.h"
#include "utils/result.h"

// Smart shorthand on a selection: the selected (or given) casual text comes back normalised in
// its place.
namespace tavrelo::engine {

inline constexpr std::string_view kNoTextSelected = "No text selected";
inline constexpr std::string_view kSelectedTextEmpty = "Selected text is empty";
inline constexpr std::string_view kNoSelectionToast = "Tidak ada teks yang disorot.";

// What the routine does to the desktop; start-up connects the platform's.
struct SelectionDesktop {
  // The copy chord, then the clipboard's text.
  std::function<Result<std::string>()> copy_selection;
  // Puts the text where the selection is (it replaces it).
  std::function<Status(std::string_view)> insert_text;
  // "show-toast" to every window.
  std::function<void(const Json& payload)> show_toast;
  // Physical memory in use, percent; none: no pressure is seen.
  std::function<double()> memory_usage_percent;
  std::function<void()> play_insert_sound;
};

void set_selection_desktop(SelectionDesktop desktop);

// Without `text` the selection is copied first; nothing selected toasts and fails with "No text
// selected", a blank given text fails with "Selected text is empty". A text that is one known
// abbreviation is expanded without the model; otherwise the model of `smart_shorthand_model`
// rewrites it (its error text is the failure). Under memory pressure without a cloud model the
// selection is left alone with a warning toast. Blocking.
Status normalize_selected_shorthand(const std::optional<std::string>& text,
                                    const ollama::OllamaClient& client);

}  // namespace tavrelo::engine
