#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "utils/result.h"

// The desktop's keyring as the program uses it: secrets stored under the program's own schema and
// found again by their attributes (which are not secret).
namespace tavrelo::platform::keyring {

using SecretAttributes = std::map<std::string, std::string>;

struct KeyringItem {
  SecretAttributes attributes;
  Bytes secret;
};

class SecretKeyring {
 public:
  virtual ~SecretKeyring() = default;

  // The items whose attributes include every one of `match`, with their secrets. Fails when one
  // of them is locked: a secret that cannot be read is never taken as absent.
  virtual Result<std::vector<KeyringItem>> find(const SecretAttributes& match) = 0;
  // Stores `secret` under exactly `attributes`, replacing the item that has the same ones.
  virtual Status store(const SecretAttributes& attributes, std::string_view label,
                       std::span<const std::uint8_t> secret) = 0;
  // Removes the items whose attributes include every one of `match`; false when there were none.
  virtual Result<bool> remove(const SecretAttributes& match) = 0;
};

// What the session's Secret Service answered when the program asked for its keyring.
enum class KeyringAnswer {
  ready,    // unlocked: keys can be read and stored
  absent,   // nothing answers on the session bus
  refused,  // it answered, but is locked or refuses to read or store
};

struct KeyringConnection {
  KeyringAnswer answer = KeyringAnswer::absent;
  std::unique_ptr<SecretKeyring> keyring;  // set when ready
  std::string reason;                      // why not, in the service's words
};

using KeyringConnector = std::function<KeyringConnection()>;

}  // namespace tavrelo::platform::keyring
