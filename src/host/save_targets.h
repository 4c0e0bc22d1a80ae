#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace tavrelo::host {

// The paths the user chose in a save dialog, per window label: the window's page may write each
// one once, and no other path outside the program's own folder.
class SaveTargets {
 public:
  void grant(std::string_view label, std::string path);
  // Whether `path` (compared as given) was chosen for the window and not yet taken; takes it.
  bool take(std::string_view label, std::string_view path);

 private:
  std::mutex mutex_;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> granted_;
};

}  // namespace tavrelo::host
