#include "commands/system/diagnostic_commands.h"

#include "services/diagnostics/diagnostic_bundle.h"

namespace tavrelo::commands {

namespace {

Result<Json> get_system_diagnostic_info(const CommandCall&) {
  return diagnostics::to_json(diagnostics::collect_diagnostic_info());
}

// The page saves the text; no file is written here.
Result<Json> export_diagnostic_bundle(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(std::string text, diagnostics::bundle_text(diagnostics::gather_diagnostic_bundle(
                                                 diagnostics::process_diagnostic_sources())));
  return Json(std::move(text));
}

}  // namespace

void register_diagnostic_commands(CommandRegistry& registry) {
  registry.add("get_system_diagnostic_info", get_system_diagnostic_info);
  registry.add("export_diagnostic_bundle", export_diagnostic_bundle);
}

}  // namespace tavrelo::commands
