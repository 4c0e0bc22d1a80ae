#pragma once

#include <cstddef>
#include <functional>

namespace tavrelo {

// Runs `body(i)` for every i in [0, count), spread over a few short-lived threads (at most the
// machine's cores). Returns once every call has returned. `body` must be safe to call
// concurrently for different indices.
void parallel_for(std::size_t count, const std::function<void(std::size_t)>& body);

}  // namespace tavrelo
