#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tavrelo::testing {

// A session bus of the test's own (dbus-run-session), with a GNOME keyring daemon on it whose
// keyrings are kept in `keyring_home`, so that a later session over the same folder finds them
// again as a later log-in does. The bus starts nothing on demand (no service of the machine, no
// prompt). The bus and the daemon end with the object.
class KeyringSession {
 public:
  enum class Keyring {
    none,      // a bare bus: no Secret Service answers
    unlocked,  // the login keyring unlocked (created when missing)
    locked,    // the daemon started without unlocking: the login keyring, when there is one, is locked
  };

  KeyringSession(std::filesystem::path keyring_home, Keyring keyring);
  ~KeyringSession();
  KeyringSession(const KeyringSession&) = delete;
  KeyringSession& operator=(const KeyringSession&) = delete;

  // For DBUS_SESSION_BUS_ADDRESS; empty when the session did not come up.
  const std::string& address() const { return address_; }
  // Runs secret-tool on this bus; what it wrote, none when it fails.
  std::optional<std::string> secret_tool(const std::vector<std::string>& args) const;

 private:
  TempDir dir_;
  std::filesystem::path keyring_home_;
  pid_t pid_ = -1;
  int input_ = -1;  // the session lasts until this end of its standard input closes
  std::string address_;
};

}  // namespace tavrelo::testing
