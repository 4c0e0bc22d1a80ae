#pragma once

#include "support/eventually.h"

namespace tavrelo::clipboard::tests {

using tavrelo::testing::eventually;

}  // namespace tavrelo::clipboard::tests
