#include "activity/worker/screenshot_reflection.h"

#include "activity/worker/journal_reply.h"
#include "activity/worker/reflection_prompts.h"
#include "ollama/preferences.h"

namespace tavrelo::activity {
namespace {

std::vector<std::string> screenshot_images(const std::vector<ProcessingQueueEntry>& pending,
                                           const ScreenshotFiles& files) {
  std::vector<std::string> hashes;
  for (const auto& entry : pending) hashes.push_back(entry.screenshot_ref_hash);
  return screenshots_as_base64(files, hashes);
}

void remove_screenshots(const std::vector<ProcessingQueueEntry>& pending, const ScreenshotFiles& files) {
  for (const auto& entry : pending) files.remove_screenshot(entry.screenshot_ref_hash);
}

std::optional<std::string> reply_content(const ActivityModelClient& client, const OllamaRequest& request,
                                         Clock& clock) {
  auto reply = send_activity_model_request(client, request, clock);
  if (const auto* response = std::get_if<OllamaResponse>(&reply)) return response->message.content;
  return std::nullopt;
}

std::optional<StructuredJournal> ask_model(const ReflectionInputs& inputs, const ReflectionSettings& settings,
                                           const ScreenshotFiles& files, Clock& clock) {
  std::vector<std::string> images = screenshot_images(inputs.pending, files);
  OllamaRequest reflection{settings.client.model, {}, false, std::nullopt};
  reflection.messages.push_back(
      {"system", reflection_system_prompt(tone_line(settings.journal_tone)), std::nullopt});
  reflection.messages.push_back({"user",
                                 reflection_user_prompt(inputs.corrections_block, inputs.events_json,
                                                        semantic_block(inputs.topic), inputs.git_block),
                                 images.empty() ? std::nullopt : std::optional(std::move(images))});
  auto narrative = reply_content(settings.client, reflection, clock);
  if (!narrative) return std::nullopt;

  OllamaRequest conversion{settings.client.model, {}, false, "json"};
  conversion.messages.push_back({"system", journal_formatter_instruction(), std::nullopt});
  conversion.messages.push_back({"user", std::move(*narrative), std::nullopt});
  auto structured = reply_content(settings.client, conversion, clock);
  if (!structured) return std::nullopt;
  return accept_journal_reply(*structured);
}

}  // namespace

ReflectionSettings reflection_settings_from_preferences() {
  return {activity_model_client_from_preferences(), ollama::read_optional_preference("journal_tone")};
}

std::optional<TaggedJournal> reflect_on_screenshots(const ReflectionInputs& inputs,
                                                    const ReflectionSettings& settings,
                                                    const ScreenshotFiles& files, Clock& clock) {
  auto journal = ask_model(inputs, settings, files, clock);
  remove_screenshots(inputs.pending, files);
  if (!journal || inputs.pending.empty()) return std::nullopt;
  return TaggedJournal{inputs.pending.back().screenshot_ref_hash, std::move(*journal)};
}

}  // namespace tavrelo::activity
