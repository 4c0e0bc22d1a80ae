#pragma once

#include <optional>
#include <span>
#include <string>

#include "activity/model/activity_records.h"

namespace tavrelo::activity {

// Up to three words that the titles of at least two apps share, most shared first, joined by
// ", "; none when fewer than two apps show any text or no word is shared. Words are cut at every
// character that is no letter or digit, lower-cased, at least 3 bytes long and not a stopword.
std::optional<std::string> topic_cluster(std::span<const RawActivityEvent> events);

}  // namespace tavrelo::activity
