#include "services/journal/journal_events_text.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "services/journal/journal_prompts.h"
#include "utils/utf8.h"

namespace tavrelo::journal {
namespace {

std::vector<std::string> summarize_slices(const std::vector<std::string>& lines,
                                          const SliceSummarizer& summarize) {
  const std::size_t slice_count = (lines.size() + kLinesPerSlice - 1) / kLinesPerSlice;
  const std::string system(journal_prompt_text(JournalPrompt::SliceSystem));
  std::vector<std::string> summaries(slice_count);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t slice = next++; slice < slice_count; slice = next++) {
      const auto first = lines.begin() + static_cast<std::ptrdiff_t>(slice * kLinesPerSlice);
      const auto last =
          lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), (slice + 1) * kLinesPerSlice));
      const std::string text = utf8::join(std::vector<std::string>(first, last), "\n");
      auto summary = summarize(fill_prompt(JournalPrompt::SliceUser, {text}), system);
      // Each thread writes only the slots of the slices it took.
      summaries[slice] =
          summary ? std::move(summary).value() : "Failed to summarize slice: " + summary.error_text();
    }
  };
  {
    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < std::min(kSlicesInFlight, slice_count); ++i) workers.emplace_back(work);
  }
  return summaries;
}

}  // namespace

std::string journal_events_text(const std::vector<std::string>& lines, const SliceSummarizer& summarize) {
  if (lines.empty()) return "No recorded activity today.";
  if (lines.size() <= kLinesPerSlice) return utf8::join(lines, "\n");
  const std::vector<std::string> summaries = summarize_slices(lines, summarize);
  std::string text;
  for (std::size_t slice = 0; slice < summaries.size(); ++slice)
    text += "--- Activity Slice " + std::to_string(slice + 1) + " ---\n" + summaries[slice] + "\n\n";
  return text;
}

}  // namespace tavrelo::journal
