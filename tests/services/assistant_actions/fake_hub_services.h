#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/assistant_actions/hub_action_services.h"

namespace tavrelo::assistant_actions::tests {

// Stands in for every subsystem an action reaches: each call is noted as "name(arguments)", a
// callee named in `failures` fails with that text, and one named in `missing` is left out, as
// in a build without its subsystem.
struct FakeHubWorld {
  std::vector<std::string> calls;
  std::map<std::string, std::string, std::less<>> failures;
  std::set<std::string, std::less<>> missing;
  std::vector<snippets::Group> groups;
  ProductivityFigures figures;
  SpeechFigures speech;
  std::vector<JournalEntryText> journal;

  HubActionServices services();
};

}  // namespace tavrelo::assistant_actions::tests
