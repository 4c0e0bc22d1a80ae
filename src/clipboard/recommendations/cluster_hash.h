#pragma once

#include <string>
#include <string_view>

#include "database/connection.h"
#include "utils/result.h"

// The key of a recommendation row: 64 lower-case hexadecimal digits naming the group's
// representative text, so that a dismissed group stays dismissed across passes.
namespace tavrelo::clipboard::recommendations {

// The preference holding this installation's hashing key (protected at rest like other secrets).
inline constexpr std::string_view kClusterHashKeyPreference = "recommendation_hash_key";

// SHA-256 of the text: enough for ordinary text.
std::string plain_cluster_hash(std::string_view representative);
// HMAC-SHA-256 under the installation's key, for a text that held a secret: a bare digest of a
// short secret could be reversed offline by trying candidates.
std::string keyed_cluster_hash(std::string_view key, std::string_view representative);

// The installation's key, made (32 random bytes as hexadecimal) and stored on first use. The
// caller holds the connection's lock.
Result<std::string> load_or_create_cluster_hash_key(database::Connection& connection);

}  // namespace tavrelo::clipboard::recommendations
