#pragma once

#include <libxml/xmlerror.h>

namespace tavrelo::inspect {

// While alive, libxml2's error output on the calling thread goes to the log at DEBUG instead of
// standard error. libxml2 keeps its error handlers per thread (a thread's copy is made on its first
// call), so every call that may raise an error holds one of these on its own thread; the handlers
// in force before come back when it ends.
class LibxmlErrorsToLog {
 public:
  LibxmlErrorsToLog();
  ~LibxmlErrorsToLog();
  LibxmlErrorsToLog(const LibxmlErrorsToLog&) = delete;
  LibxmlErrorsToLog& operator=(const LibxmlErrorsToLog&) = delete;

 private:
  xmlStructuredErrorFunc structured_;
  void* structured_context_;
  xmlGenericErrorFunc generic_;
  void* generic_context_;
};

}  // namespace tavrelo::inspect
