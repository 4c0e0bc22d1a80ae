#include "engine/smart_shorthand.h"

#include <exception>

#include "engine/shorthand_text.h"
#include "utils/log.h"

namespace tavrelo::engine {

namespace {

constexpr std::string_view kShorthandTarget = "tavrelo_lib::trigger::typing_monitor::smart_shorthand";

// The rewrite or, on any failure, the sentence as typed; failures are logged, never the texts.
std::string ask_model(const ShorthandGeneration& request, const std::string& sentence,
                      const SmartShorthandServices& services) {
  Result<std::string> answer = Error("no model server");
  try {
    if (services.generate) answer = services.generate(request);
  } catch (const std::exception& failure) {
    log::error(kShorthandTarget, std::string("[TRIGGER] Smart Shorthand Expansion task panicked: ") + failure.what());
    return sentence;
  }
  if (!answer) {
    log::error(kShorthandTarget, "[TRIGGER] Smart Shorthand Expansion LLM failed: " + answer.error_text());
    return sentence;
  }
  std::string result = strip_result_label(*answer);
  if (result.empty()) {
    log::warn(kShorthandTarget,
              "[TRIGGER] Smart Shorthand Expansion LLM returned empty result; falling back to original phrase");
    return sentence;
  }
  return result;
}

// The rewrite, or none when memory pressure without a cloud model keeps the sentence as it is.
std::optional<std::string> rewrite(const std::string& sentence, const SmartShorthandServices& services,
                                   const std::function<void(std::size_t)>& erase, double& ram) {
  if (auto word = expand_shorthand_words(sentence)) return apply_word_case(sentence, *word);

  const ShorthandModelSettings settings = read_shorthand_model_settings(services.read_preference);
  ram = services.memory_usage_percent ? services.memory_usage_percent() : 0.0;
  std::optional<std::string> model = settings.model;
  if (memory_under_pressure(settings.ram_threshold, ram)) {
    const auto installed = services.installed_models ? services.installed_models() : std::vector<std::string>{};
    model = select_shorthand_model(settings.model, settings.ram_threshold, ram, installed, services.text_model);
  }
  if (!model) {
    log::warn(kShorthandTarget, "[TRIGGER] RAM usage is " + one_decimal(ram) + "% (>= " +
                                    plain_number(settings.ram_threshold) +
                                    "% threshold) and no cloud model detected. Bypassing local AI to preserve "
                                    "system responsiveness.");
    return std::nullopt;
  }
  log::info(kShorthandTarget, "[TRIGGER] Running Smart Shorthand Expansion using model '" + *model +
                                  "' (RAM: " + one_decimal(ram) + "%, threshold: " +
                                  plain_number(settings.ram_threshold) + "%)");
  const ShorthandGeneration request{*model, shorthand_prompt(sentence), shorthand_options(sentence, 32, 256),
                                    settings.idle_timeout};
  // The placeholder shows progress while the model works.
  services.inject_text(kShorthandPlaceholder);
  std::string result = ask_model(request, sentence, services);
  erase(1);
  return result;
}

}  // namespace

void run_smart_shorthand_expansion(const trigger::ShorthandSentence& sentence, std::string_view app,
                                   const SmartShorthandServices& services) {
  const bool terminal = services.is_terminal && services.is_terminal(app);
  const auto& erase = terminal ? services.erase_typed_chars : services.erase_by_selection;
  erase(sentence.erase_count);

  double ram = 0.0;
  const std::optional<std::string> rewritten = rewrite(sentence.sentence, services, erase, ram);
  std::string result = rewritten.value_or(sentence.sentence);
  if (sentence.leading_space && !result.starts_with(' ')) result.insert(0, 1, ' ');
  services.inject_text(result);
  if (!rewritten && services.show_toast) {
    services.show_toast(Json{
        {"message", "⚡ Penggunaan RAM tinggi (" + plain_number(ram) + "%). Shorthand dilewati untuk menjaga performa."},
        {"type", "warning"}});
  }
}

}  // namespace tavrelo::engine
