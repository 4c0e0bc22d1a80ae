#include "database/lan_token_rule.h"

#include <string>

namespace tavrelo::database {

Status check_lan_token_write(std::string_view key, std::string_view value) {
  if (key != "sync_lan_token" || value.empty() || value.size() >= kMinimumLanTokenLength) return {};
  return Error(std::string(kLanTokenTooShort));
}

}  // namespace tavrelo::database
