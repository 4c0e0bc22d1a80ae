#include "host/bridge/event_hub.h"
#include "host/framework/framework_commands.h"
#include "speech/session/live_recognition.h"

namespace tavrelo::host {

namespace {

constexpr std::string_view kRecognitionResultEvent = "speech-recognition://result";

}  // namespace

void add_speech_recognition_commands(FrameworkCommands& commands, EventHub& events) {
  commands.add(
      "plugin:speech-recognition|start", [&events](std::string_view, const Json& arguments) -> Result<Json> {
        const Json session = arguments.is_object() ? arguments.value("sessionId", Json(0)) : Json(0);
        const Json language = arguments.is_object() ? arguments.value("lang", Json("en-US")) : Json("en-US");
        if (!session.is_number_unsigned() &&
            !(session.is_number_integer() && session.get<std::int64_t>() >= 0))
          return Error("sessionId must be a session id");
        if (!language.is_string()) return Error("lang must be a language tag");
        TAVRELO_TRY(speech::live_recognition().start(
            session.get<std::uint64_t>(), language.get<std::string>(),
            [&events](std::uint64_t id, const platform::RecognitionResult& result) {
              events.emit_all(kRecognitionResultEvent, Json{{"session_id", id},
                                                            {"transcript", result.transcript},
                                                            {"alternatives", result.alternatives},
                                                            {"is_final", result.is_final}});
            }));
        return Json(nullptr);
      });
  commands.add("plugin:speech-recognition|stop", [](std::string_view, const Json&) -> Result<Json> {
    speech::live_recognition().stop();
    return Json(nullptr);
  });
}

}  // namespace tavrelo::host
