#pragma once

#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::host {

// "seed-activity" {events: [{secondsAgo, app, domain?, fileTitle?, type?, value?}], sessions:
// [{startSecondsAgo, endSecondsAgo, switches}], journals: [{id, date, title?, emoji?, text,
// createdAt}], screenshots: [{secondsAgo}]}: writes recorded activity into the encrypted activity
// database (and sealed screenshot files) as the capture and the worker would, timed back from the
// process clock, so that pages can be checked without a capture running. Fails with the
// database's codes (no key before tracking was enabled).
Status seed_activity(const Json& arguments);

}  // namespace tavrelo::host
