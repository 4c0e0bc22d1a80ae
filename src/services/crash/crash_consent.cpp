#include "services/crash/crash_consent.h"

#include "database/preference_store.h"
#include "utils/random.h"
#include "utils/utf8.h"

namespace tavrelo::crash {

bool crash_reporting_opted_in() {
  const auto stored = database::preference_or_none(kConsentKey);
  return stored && (*stored == "true" || *stored == "1");
}

Status set_crash_reporting_opted_in(bool enabled) {
  return database::write_preference(kConsentKey, enabled ? "true" : "false");
}

std::string get_or_create_device_id() {
  if (auto stored = database::preference_or_none(kDeviceIdKey);
      stored && !utf8::trim_white_space(*stored).empty())
    return *stored;
  std::string created = new_uuid_v4();
  (void)database::write_preference(kDeviceIdKey, created);
  return created;
}

}  // namespace tavrelo::crash
