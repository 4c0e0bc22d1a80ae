#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "activity/model/activity_records.h"

namespace tavrelo::journal {

// The focus type most sessions have, by its stored name ("deep_work" without sessions).
std::string dominant_state(const std::vector<activity::DerivedSession>& sessions);

// "\nSemantic Clustering shows the user is focused on: [...]\n" listing each session as
// "- DeepWork: <topic or General>", in the given order; empty without sessions.
std::string clustering_block(const std::vector<activity::DerivedSession>& sessions);

// The emoji a journal gets when the model offers none: by dominant state, else 📓.
std::string_view fallback_emoji(std::string_view dominant_state);

}  // namespace tavrelo::journal
