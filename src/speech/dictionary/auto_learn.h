#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ollama/client.h"

// Learning personal-dictionary entries after a dictation, from what the recogniser heard and what
// was finally typed. Nothing is reported back: learning must never disturb a dictation.
namespace tavrelo::speech {

inline constexpr std::string_view kAutoLearnLogTarget = "tavrelo_lib::speech::dictionary::auto_learn";

// The words replaced between the two texts become automatic entries (never overwriting an
// entry). When none was learned and a client is given, the local model is asked once for
// misheard/correct pairs and the first usable one is stored. A final text that reads as a
// translation of the transcript is not learned from. Blocking; every failure is swallowed.
void run_auto_learn(std::string_view raw_text, std::string_view final_text,
                    const std::optional<ollama::OllamaClient>& client);

// The same on the process runtime, not awaited.
void spawn_auto_learn(std::string raw_text, std::string final_text,
                      std::optional<ollama::OllamaClient> client);

// What the model is told: the instructions (592 bytes) and the prompt with both texts.
std::string auto_learn_system_text();
std::string auto_learn_prompt(std::string_view raw_text, std::string_view final_text);

}  // namespace tavrelo::speech
