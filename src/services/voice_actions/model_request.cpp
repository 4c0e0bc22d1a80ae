#include "services/voice_actions/model_request.h"

#include "ollama/generate.h"
#include "services/voice_actions/action_figures.h"
#include "speech/speech_log.h"
#include "utils/log.h"

namespace tavrelo::voice_actions {

Result<std::string> generate_text_only(const ollama::OllamaClient& client, const ModelRequest& request) {
  return ollama::generate_with_keep_alive(client, request.prompt, request.system, request.options, request.model,
                                          request.keep_alive);
}

Result<std::string> generate_answer(const ollama::OllamaClient& client, const ModelRequest& request,
                                    std::string_view rejection_prefix, std::string_view rejection_suffix) {
  if (request.images.empty()) return generate_text_only(client, request);
  auto answer = ollama::generate_with_images_and_model(client, request.prompt, request.system, request.images,
                                                       request.options, request.model, request.keep_alive);
  if (answer.ok() || !is_image_rejection(answer.error_text())) return answer;
  log::warn(speech::kSpeechLogTarget, std::string(rejection_prefix) + "(" + answer.error_text() + ")" +
                                          std::string(rejection_suffix));
  return generate_text_only(client, request);
}

}  // namespace tavrelo::voice_actions
