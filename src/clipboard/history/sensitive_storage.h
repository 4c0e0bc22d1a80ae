#pragma once

#include <cstdint>
#include <string>

#include "utils/result.h"

// How a text that may hold a secret goes into an existing history entry.
namespace tavrelo::clipboard {

struct StorableText {
  std::string stored;  // the clear text, or its protected form
  bool sensitive = false;
};

// A sensitive text in its protected form; "Sensitive content could not be protected; it was not
// stored" when protection is refused (the caller then writes nothing).
Result<StorableText> storable_text(const std::string& clear);

// An entry that now holds a sensitive text is blurred and tagged "sensitive".
void mark_entry_sensitive(std::int64_t id);

}  // namespace tavrelo::clipboard
