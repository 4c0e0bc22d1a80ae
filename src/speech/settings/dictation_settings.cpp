#include "speech/settings/dictation_settings.h"

#include "utils/json_writer.h"

namespace tavrelo::speech {

Json to_json(const DictationSettings& settings) {
  Json object = json::write_value(settings);
  object["ram_threshold"] = json::float32_number(settings.ram_threshold);
  object["mic_gain_boost"] = json::float32_number(settings.mic_gain_boost);
  return object;
}

}  // namespace tavrelo::speech
