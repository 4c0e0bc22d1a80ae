#pragma once

#include <string_view>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::database {

// The local model server's name of the default smart-shorthand model.
inline constexpr std::string_view kDefaultSmartShorthandModel = "hf.co/quorvintalmeshadex/tavrelo-qwen-1.5b-gguf";

// The gamification row and the default preferences, each INSERT OR IGNORE; the first failure
// stops with its message followed by SQLite's error text.
Status insert_seed_rows(Connection& connection);

// The AI-companion group and its three prompt snippets, stamped with `now`, once per database:
// the preference "companion_defaults_seeded" marks them inserted, so rows the user deleted stay
// deleted. INSERT OR IGNORE on the primary key; failures are ignored (and leave the marker unset).
void insert_default_companion_snippets(Connection& connection, Clock::WallTime now);

}  // namespace tavrelo::database
