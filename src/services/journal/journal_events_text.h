#pragma once

#include <functional>
#include <string>
#include <vector>

#include "utils/result.h"

namespace tavrelo::journal {

inline constexpr std::size_t kLinesPerSlice = 200;
inline constexpr std::size_t kSlicesInFlight = 5;

// Asks the model for one slice's summary (user prompt and system prompt); called from up to
// kSlicesInFlight threads at once.
using SliceSummarizer =
    std::function<Result<std::string>(const std::string& prompt, const std::string& system)>;

// "No recorded activity today." without lines, the lines themselves up to 200, and beyond that
// the summaries of consecutive slices of 200 lines, in slice order, each under its
// "--- Activity Slice n ---" header (a failed summary reads "Failed to summarize slice: <error>").
std::string journal_events_text(const std::vector<std::string>& lines, const SliceSummarizer& summarize);

}  // namespace tavrelo::journal
