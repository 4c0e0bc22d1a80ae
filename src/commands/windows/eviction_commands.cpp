#include "commands/windows/eviction_commands.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "popups/diagnostics_tail.h"
#include "services/magic_menu/window_services.h"

namespace tavrelo::commands {

namespace {

// The named arguments in the report's order; the first ill-typed or missing one fails.
Result<magic_menu::EvictionSafetyReport> decode_report(const Args& args) {
  magic_menu::EvictionSafetyReport report;
  TAVRELO_ASSIGN_OR_RETURN(report.generation, args.required<std::uint64_t>("generation"));
  TAVRELO_ASSIGN_OR_RETURN(report.revision, args.required<std::uint64_t>("revision"));
  TAVRELO_ASSIGN_OR_RETURN(report.initialized, args.required<bool>("initialized"));
  TAVRELO_ASSIGN_OR_RETURN(report.dirty, args.required<bool>("dirty"));
  TAVRELO_ASSIGN_OR_RETURN(report.busy, args.required<bool>("busy"));
  TAVRELO_ASSIGN_OR_RETURN(report.pending, args.required<bool>("pending"));
  TAVRELO_ASSIGN_OR_RETURN(report.safe_to_evict, args.required<bool>("safeToEvict"));
  return report;
}

// The label always comes from the calling window: a page speaks only for its own.
Result<Json> report_eviction_safety(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(magic_menu::EvictionSafetyReport report, decode_report(call.args));
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  const magic_menu::ReportAck ack = services->eviction.accept_safety_report(call.window_label, report);
  return Json{{"accepted", ack.accepted}, {"staleGeneration", ack.stale_generation}};
}

Result<Json> eviction_safety_generation(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  return Json(services->safety.fetch_generation(call.window_label));
}

// Reads only the diagnostics file, so it answers with or without windows.
Result<Json> get_magic_menu_diagnostics(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::optional<std::uint64_t> max_lines,
                           call.args.optional<std::uint64_t>("maxLines"));
  TAVRELO_ASSIGN_OR_RETURN(std::string tail, magic_menu::read_diagnostics_tail(max_lines));
  return Json(std::move(tail));
}

}  // namespace

void register_eviction_commands(CommandRegistry& registry) {
  registry.add("report_eviction_safety", report_eviction_safety);
  registry.add("eviction_safety_generation", eviction_safety_generation);
  registry.add("get_magic_menu_diagnostics", get_magic_menu_diagnostics);
}

}  // namespace tavrelo::commands
