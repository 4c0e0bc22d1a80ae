#pragma once

#include <string_view>
#include <vector>

#include "backup/backup_documents.h"

// Which of a backup's preference rows a restore writes. A backup is a file (an old one, or one
// made elsewhere), so it restores the user's own settings only: never the device's identity, the
// vault's own rows, secrets, or the program's records; the addresses the program sends data or
// keys to only when the user confirms them in the program's own dialog.
namespace tavrelo::backup {

inline constexpr std::string_view kRestoreAddressesTitle = "Restore Addresses";

// The device's identity and its opening to the network.
bool is_device_bound_preference(std::string_view key);

// Where the program sends data or keys: the model server, relays, search services, the LAN peer
// and the linked Telegram chat.
bool is_destination_preference(std::string_view key);

// Never restored: device-bound rows, the vault's rows and its menu's PIN switch, every secret
// (the PIN material and limiter included) and the version records a rollback trusts.
bool is_kept_on_restore(std::string_view key);

// The rows a restore writes, in their order. Destinations that differ from the stored values are
// shown in one "Restore Addresses" dialog first (by key); without OK (or without dialogs) the stored ones
// stay.
std::vector<PreferenceRow> restorable_preferences(const std::vector<PreferenceRow>& rows);

}  // namespace tavrelo::backup
