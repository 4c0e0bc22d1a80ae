#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

using PreferenceValue = std::optional<std::string>;
using PreferencePair = std::pair<std::string, std::string>;

inline constexpr std::string_view kSecretUnreadable = "Stored secret could not be unprotected";
inline constexpr std::string_view kSecretUnprotectable = "Secret could not be protected";

// Each takes the shared connection's lock for its own duration and fails with "Database not
// initialized" before the storage initialisation. Keys compare exactly (case-sensitive).
// Secrets that the store protects at rest are written protected and read back in plain.

// The value, or none when the key has no row; SQLite's error text on any database failure.
Result<PreferenceValue> read_preference(std::string_view key);
// Lenient: any database failure reads as none; fails only with "Database not initialized".
Result<PreferenceValue> fetch_preference(std::string_view key);
// For readers with a built-in default: any failure, a missing database included, reads as none.
PreferenceValue preference_or_none(std::string_view key);
Status write_preference(std::string_view key, std::string_view value);
// Succeeds also when no row had the key.
Status delete_preference(std::string_view key);
// All pairs in one transaction: the first failure rolls every pair back. Values already in
// protected form (from a backup) are kept as they are.
Status restore_preferences(const std::vector<PreferencePair>& pairs);

// The text exactly as stored (secrets in their protected form), for callers that must not
// open secrets, such as the pages' reader.
Result<PreferenceValue> read_stored_preference(std::string_view key);

// The same operations for callers that already hold the shared connection's lock.
Result<PreferenceValue> read_preference(Connection& connection, std::string_view key);
Status write_preference(Connection& connection, std::string_view key, std::string_view value);
// The pairs without a transaction of their own; the caller's transaction decides.
Status restore_preferences(Connection& connection, const std::vector<PreferencePair>& pairs);

}  // namespace tavrelo::database
