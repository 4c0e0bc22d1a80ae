#include "services/voice_actions/installed_host.h"

#include "utils/threads/guarded_value.h"

namespace tavrelo::voice_actions {

namespace {

GuardedValue<std::shared_ptr<VoiceActionHost>>& installed() {
  static GuardedValue<std::shared_ptr<VoiceActionHost>> slot;
  return slot;
}

}  // namespace

void set_voice_action_host(std::shared_ptr<VoiceActionHost> host) {
  installed().set(std::move(host));
}

Result<std::shared_ptr<VoiceActionHost>> installed_voice_action_host() {
  auto host = installed().get();
  if (!host) return Error(kVoiceActionsUnavailable);
  return host;
}

}  // namespace tavrelo::voice_actions
