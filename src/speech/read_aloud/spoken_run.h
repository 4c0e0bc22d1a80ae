#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "speech/read_aloud/tts_options.h"
#include "utils/result.h"

// Speaking a text natively: the run is recorded (a `tts_history` row, a usage event and a
// speech-history row of type "tts") before playback starts, so a run whose playback fails still
// counts. The text itself never reaches the log.
namespace tavrelo::speech {

// The history kind of a run: the options' source when it holds anything but white space, else
// "speak".
std::string tts_entry_type(const std::optional<std::string>& source);
// The speech history's category of a history kind.
std::string_view tts_category(std::string_view entry_type);
// 200 words a minute at speed 1, rounded half away from zero; saturating; not-a-number gives 0.
std::int64_t tts_nominal_wpm(float speed);

// Stops what plays, synthesises, records the run and plays it. Fails only with the playback's
// start errors.
Status speak_text(std::string_view text, const TtsOptions& options);

}  // namespace tavrelo::speech
