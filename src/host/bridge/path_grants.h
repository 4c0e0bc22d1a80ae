#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace tavrelo::host {

// Paths a window's page may use once each, per window label: the files the user chose in a save
// dialog (to be written), and the files then written there (to be opened).
class PathGrants {
 public:
  void grant(std::string_view label, std::string path);
  // Whether `path` (compared as given) was granted to the window and not yet taken; takes it.
  bool take(std::string_view label, std::string_view path);

 private:
  std::mutex mutex_;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> granted_;
};

}  // namespace tavrelo::host
