#include "engine/selection_shorthand.h"

#include <algorithm>

#include "database/seed_rows.h"
#include "engine/shorthand_model.h"
#include "engine/shorthand_text.h"
#include "ollama/generate.h"
#include "ollama/models.h"
#include "ollama/preferences.h"
#include "utils/threads/guarded_value.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::engine {

namespace {

constexpr std::string_view kSelectionTarget = "tavrelo_lib::trigger::typing_monitor::smart_shorthand";

GuardedValue<std::shared_ptr<const SelectionDesktop>>& desktop_slot() {
  static GuardedValue<std::shared_ptr<const SelectionDesktop>> slot;
  return slot;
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
  if (desktop && desktop->play_insert_sound) desktop->play_insert_sound();

  if (auto word = expand_shorthand_words(text)) return insert(desktop.get(), apply_word_case(text, *word));

  const ShorthandModelSettings settings = read_shorthand_model_settings(ollama::read_optional_preference);
  const double ram = desktop && desktop->memory_usage_percent ? desktop->memory_usage_percent() : 0.0;
  std::optional<std::string> model = settings.model;
  if (memory_under_pressure(settings.ram_threshold, ram))
    model = select_shorthand_model(settings.model, settings.ram_threshold, ram, ollama::installed_model_names(client),
                                   client.text_model);
  if (!model) {
    log::warn(kSelectionTarget, "[SELECTION] RAM usage is " + one_decimal(ram) + "% (>= " +
                                    plain_number(settings.ram_threshold) +
                                    "% threshold) and no cloud model detected. Bypassing local AI.");
    if (desktop && desktop->show_toast)
      desktop->show_toast(Json{
          {"message", "⚡ Penggunaan RAM tinggi (" + plain_number(ram) + "%). Shorthand dilewati."},
          {"type", "warning"}});
    return {};
  }

  auto answer = ollama::generate_with_keep_alive(client, shorthand_prompt(text), std::nullopt,
                                                 shorthand_options(text, 64, 1024), *model, settings.idle_timeout);
  if (!answer) {
    log::error(kSelectionTarget, "[SELECTION] Shorthand LLM normalization failed: " + answer.error_text());
    return answer.error();
  }
  const std::string result = strip_result_label(*answer);
  return insert(desktop.get(), result.empty() ? text : result);
}

}  // namespace tavrelo::engine
