#pragma once

#include <optional>
#include <string>

#include "speech/correction/post_hoc_session.h"
#include "speech/history/speech_history_store.h"

namespace tavrelo::speech {

// Changed characters and keys against the dictated characters, in percent (at most 100).
PostHocMetrics measure_post_hoc_edits(const PostHocSession& session);

// The heard word the user retyped and what they typed instead, when their typing looks like a
// correction of one dictated word (whether the dictionary already knows it is not checked here).
struct LearnedCorrection {
  std::string heard;
  std::string typed;
};
std::optional<LearnedCorrection> post_hoc_correction(const PostHocSession& session);

// Learns the correction (as an automatic dictionary entry, unless the heard word is known) and
// writes the metrics to the session's history row.
void update_speech_post_hoc_metrics(const PostHocSession& session);

}  // namespace tavrelo::speech
