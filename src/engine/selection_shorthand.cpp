#include "engine/selection_shorthand.h"

#include <algorithm>

#include "database/seed_rows.h"
#include "engine/shorthand_text.h"
#include "ollama/generate.h"
#include "ollama/preferences.h"
#include "utils/guarded_value.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::engine {

namespace {

constexpr std::string_view kSelectionTarget = "tavrelo_lib::trigger::typing_monitor::smart_shorthand";

GuardedValue<std::shared_ptr<const SelectionDesktop>>& desktop_slot() {
  static GuardedValue<std::shared_ptr<const SelectionDesktop>> slot;
  return slot;
}

std::string shorthand_model() {
  if (auto model = ollama::read_optional_preference("smart_shorthand_model")) return *model;
  if (auto model = ollama::read_optional_preference("shorthand_model")) return *model;
  return std::string(database::kDefaultSmartShorthandModel);
}

std::string idle_timeout() {
  const auto value = ollama::read_optional_preference("smart_shorthand_idle_timeout");
  if (!value || utf8::trim_white_space(*value).empty()) return "5s";
  return *value;
}

Json selection_options(std::string_view text) {
  const auto limit = std::clamp<std::size_t>(text.size() * 2, 64, 1024);
  return Json{{"temperature", 0.1},
              {"top_p", 0.9},
              {"num_predict", limit},
              {"stop", Json::array({"\n\n", "Input:", "Hasil:"})}};
}

Status insert(const SelectionDesktop* desktop, std::string_view text) {
  if (desktop == nullptr || !desktop->insert_text) return Error("No injector is available");
  return desktop->insert_text(text);
}

}  // namespace

void set_selection_desktop(SelectionDesktop desktop) {
  desktop_slot().set(std::make_shared<const SelectionDesktop>(std::move(desktop)));
}

Status normalize_selected_shorthand(const std::optional<std::string>& given,
                                    const ollama::OllamaClient& client) {
  const std::shared_ptr<const SelectionDesktop> desktop = desktop_slot().get();
  std::string taken;
  if (given) {
    taken = *given;
  } else {
    Result<std::string> copied = desktop && desktop->copy_selection
                                     ? desktop->copy_selection()
                                     : Result<std::string>(Error("no clipboard"));
    if (!copied || utf8::trim_white_space(*copied).empty()) {
      if (desktop && desktop->show_toast)
        desktop->show_toast(Json{{"message", std::string(kNoSelectionToast)}, {"type", "warning"}});
      return Error(std::string(kNoTextSelected));
    }
    taken = std::move(*copied);
  }
  const std::string text(utf8::trim_white_space(taken));
  if (text.empty()) return Error(std::string(kSelectedTextEmpty));

  if (auto word = expand_shorthand_words(text)) return insert(desktop.get(), apply_word_case(text, *word));

  auto answer = ollama::generate_with_keep_alive(client, shorthand_prompt(text), std::nullopt,
                                                 selection_options(text), shorthand_model(), idle_timeout());
  if (!answer) {
    log::error(kSelectionTarget, "[SELECTION] Shorthand LLM normalization failed: " + answer.error_text());
    return answer.error();
  }
  const std::string result = strip_result_label(*answer);
  return insert(desktop.get(), result.empty() ? text : result);
}

}  // namespace tavrelo::engine
