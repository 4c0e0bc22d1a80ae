#pragma once

#include <functional>

namespace tavrelo::clipboard::tests {

// Polls (in real time, at most a few seconds) until `done` holds: work on another thread settles.
bool eventually(const std::function<bool()>& done);

}  // namespace tavrelo::clipboard::tests
