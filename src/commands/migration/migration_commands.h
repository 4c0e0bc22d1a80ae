#pragma once

#include <string_view>

#include "commands/router/registry.h"

namespace tavrelo::commands {

inline constexpr std::string_view kExportCancelled = "Export cancelled by user";
inline constexpr std::string_view kCsvPrivacyWarning =
    "WARNING: This CSV export may contain unencrypted snippets, including any sensitive data saved within "
    "them.\n\nAre you sure you want to proceed?";
inline constexpr std::string_view kJsonPrivacyWarning =
    "WARNING: This JSON export may contain unencrypted snippets, including any sensitive data saved within "
    "them.\n\nAre you sure you want to proceed?";

// The library as CSV, JSON and an HTML cheat sheet, and imports from CSV, JSON and the legacy
// expander's combo list. Texts come and go as arguments and results; the page reads and writes files.
void register_migration_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
