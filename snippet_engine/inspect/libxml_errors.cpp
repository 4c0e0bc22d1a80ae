#include "snippet_engine/inspect/libxml_errors.h"

#include <libxml/globals.h>

#include <string>

#include "utils/log.h"

namespace tavrelo::inspect {

namespace {

constexpr std::string_view kLibxmlErrorsLogTarget = "tavrelo_lib::inspect::libxml";

// Only the numbers: the message may quote the selector or the page.
void log_structured_error(void* /*context*/, xmlErrorPtr error) {
  if (error == nullptr) return;
  log::debug(kLibxmlErrorsLogTarget, "libxml2 error " + std::to_string(error->code) + " (domain " +
                                         std::to_string(error->domain) + ")");
}

// Some messages are written piecemeal through this one; its arguments are never formatted.
void log_generic_error(void* /*context*/, const char* /*format*/, ...) {
  log::debug(kLibxmlErrorsLogTarget, "libxml2 error output");
}

}  // namespace

LibxmlErrorsToLog::LibxmlErrorsToLog()
    : structured_(xmlStructuredError),
      structured_context_(xmlStructuredErrorContext),
      generic_(xmlGenericError),
      generic_context_(xmlGenericErrorContext) {
  xmlSetStructuredErrorFunc(nullptr, log_structured_error);
  xmlSetGenericErrorFunc(nullptr, log_generic_error);
}

LibxmlErrorsToLog::~LibxmlErrorsToLog() {
  xmlSetStructuredErrorFunc(structured_context_, structured_);
  xmlSetGenericErrorFunc(generic_context_, generic_);
}

}  // namespace tavrelo::inspect
