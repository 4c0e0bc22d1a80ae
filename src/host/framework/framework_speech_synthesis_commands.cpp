#include <string>

#include "host/framework/framework_commands.h"
#include "speech/read_aloud/host_synthesis.h"

namespace tavrelo::host {

namespace {

Result<std::string> text_argument(const Json& arguments, const char* key, std::string fallback) {
  const Json value = arguments.is_object() ? arguments.value(key, Json(fallback)) : Json(fallback);
  if (!value.is_string()) return Error(std::string(key) + " must be a text");
  return value.get<std::string>();
}

}  // namespace

void add_speech_synthesis_commands(FrameworkCommands& commands) {
  commands.add("plugin:speech-synthesis|speak", [](std::string_view, const Json& arguments) -> Result<Json> {
    if (!arguments.is_object() || !arguments.contains("text")) return Error("text must be a text");
    TAVRELO_ASSIGN_OR_RETURN(const std::string text, text_argument(arguments, "text", ""));
    TAVRELO_ASSIGN_OR_RETURN(const std::string language, text_argument(arguments, "lang", "en"));
    const Json rate = arguments.value("rate", Json(1.0));
    if (!rate.is_number()) return Error("rate must be a number");
    TAVRELO_ASSIGN_OR_RETURN(const std::uint64_t duration_ms,
                             speech::host_synthesis().speak(text, language, rate.get<float>()));
    return Json{{"duration_ms", duration_ms}};
  });
  commands.add("plugin:speech-synthesis|cancel", [](std::string_view, const Json&) -> Result<Json> {
    speech::host_synthesis().cancel();
    return Json(nullptr);
  });
}

}  // namespace tavrelo::host
