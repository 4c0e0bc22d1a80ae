#include "engine/manual_substitution.h"

#include <shared_mutex>

#include "engine/typing_system.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::engine {

struct ManualSubstitutionSlot {
  std::shared_mutex mutex;  // shared by each substitution, held alone by the uninstall
  TypingSystem* typing = nullptr;
};

namespace {

GuardedValue<std::shared_ptr<ManualSubstitutionSlot>>& installed_slot() {
  static GuardedValue<std::shared_ptr<ManualSubstitutionSlot>> slot;
  return slot;
}

}  // namespace

InstalledManualSubstitution::InstalledManualSubstitution(TypingSystem& typing)
    : slot_(std::make_shared<ManualSubstitutionSlot>()) {
  slot_->typing = &typing;
  installed_slot().set(slot_);
}

InstalledManualSubstitution::~InstalledManualSubstitution() {
  {
    std::unique_lock lock(slot_->mutex);
    slot_->typing = nullptr;
  }
  if (installed_slot().get() == slot_) installed_slot().set(nullptr);
}

Result<SubstitutionOutcome> run_manual_substitution(const trigger::SubstitutionRequest& request) {
  const std::shared_ptr<ManualSubstitutionSlot> slot = installed_slot().get();
  if (!slot) return Error(std::string(kTypingSystemNotRunning));
  std::shared_lock lock(slot->mutex);
  if (!slot->typing) return Error(std::string(kTypingSystemNotRunning));
  return slot->typing->substitute(request);
}

}  // namespace tavrelo::engine
