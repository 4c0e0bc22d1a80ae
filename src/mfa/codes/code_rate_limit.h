#pragma once

#include "utils/result.h"

// At most one one-time code per second for the whole process, whichever path asks (typed trigger,
// the pages, the pop-up menu). Only admitted calls move the instant; a clock set back refuses until
// it reads a second past the last admitted call.
namespace tavrelo::mfa {

Status check_mfa_rate_limit();

}  // namespace tavrelo::mfa
