#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace tavrelo::bench {

// One keyword and its phrase, and the preferences of this program for the run.
struct ExpanderSetup {
  std::string keyword;
  std::string phrase;
  std::map<std::string, std::string> preferences;
  // Further (keyword, phrase) pairs; this program only.
  std::vector<std::pair<std::string, std::string>> more_snippets = {};
};

// A text expander running on DISPLAY with one phrase: this program, or the comparison program
// (keyboard sending, immediate trigger), each with a private configuration. Ended on destruction.
class RunningExpander {
 public:
  virtual ~RunningExpander() = default;
  // The waits its configuration asks for between the last keyword key and the phrase.
  virtual double configured_wait_ms() const = 0;
};

// `which` is "tavrelo" or "autokey"; null with `error` set when it could not be started.
std::unique_ptr<RunningExpander> start_expander(const std::string& which, const ExpanderSetup& setup,
                                                std::string& error);

}  // namespace tavrelo::bench
