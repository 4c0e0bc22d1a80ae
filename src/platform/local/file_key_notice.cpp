#include "platform/local/file_key_notice.h"

#include <string>

#include "utils/log.h"

namespace tavrelo::platform::local {

void warn_file_key_only(std::string_view why) {
  log::warn(kSecretsLogTarget,
            "[SECRETS] Secrets are protected by a file key only (" + std::string(why) + ")");
}

}  // namespace tavrelo::platform::local
