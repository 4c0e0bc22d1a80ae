#include "services/companion/companion_export.h"

#include <algorithm>

#include "utils/file_modes.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::companion {

namespace {

constexpr std::string_view kUnsafeNameChars = "/\\:*?\"<>|";

GuardedValue<ExportDialogs>& dialogs_slot() {
  static GuardedValue<ExportDialogs> slot;
  return slot;
}

}  // namespace

void set_export_dialogs(ExportDialogs dialogs) { dialogs_slot().set(std::move(dialogs)); }

std::string proposed_export_name(std::string_view session_id) {
  std::string name(session_id);
  std::erase_if(name, [](char c) { return kUnsafeNameChars.find(c) != std::string_view::npos; });
  // "...." leaves ".." after one pass: repeat until none is left.
  for (auto dots = name.find(".."); dots != std::string::npos; dots = name.find("..")) name.erase(dots, 2);
  return "companion-session-" + name + ".md";
}

std::string format_companion_export(std::string_view session_id, const std::vector<HistoryMessage>& messages) {
  std::string document = "# AI Companion Session Export (" + std::string(session_id) + ")\n\n";
  for (const HistoryMessage& message : messages) {
    document += message.role == kUserRole ? "### User\n" : "### AI Assistant\n";
    document += message.content;
    document += "\n\n";
  }
  return document;
}

Result<std::string> export_companion_session(std::string_view session_id) {
  const ExportDialogs dialogs = dialogs_slot().get();
  if (!dialogs.confirm || !dialogs.confirm(kExportWarningTitle, kExportWarningText))
    return Error(std::string(kExportCancelled));

  TAVRELO_ASSIGN_OR_RETURN(const auto messages, load_companion_history(session_id, kExportMessageLimit));
  if (messages.empty()) return Error(std::string(kNothingToExport));

  const auto path = dialogs.choose_path ? dialogs.choose_path({"Markdown", "md", proposed_export_name(session_id)})
                                        : std::nullopt;
  if (!path) return Error(std::string(kExportCancelled));
  TAVRELO_TRY(write_file_for_user(*path, format_companion_export(session_id, messages)));
  return path->string();
}

}  // namespace tavrelo::companion
