#pragma once

#include "platform/keyring/secret_keyring.h"

namespace tavrelo::platform::keyring {

// The Secret Service on the session bus (GNOME Keyring, KWallet's provider, KeePassXC …) through
// libsecret: items go into its default collection. Nothing here ever asks the user to unlock it:
// a locked collection is answered as refused, so that a start-up never waits on a prompt.
KeyringConnection connect_secret_service();

}  // namespace tavrelo::platform::keyring
