// The legacy expander's combo list chosen by the user: reading it either fails with a message or
// gives records whose modes came from 32-bit integers, and never reads past the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "migration/beeftext_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const auto file = tavrelo::migration::read_beeftext_file(content);
  if (!file.ok()) {
    FUZZ_CHECK(!file.error_text().empty());
    return 0;
  }
  for (const auto& combo : file->combos) {
    FUZZ_CHECK(combo.keyword.size() <= size && combo.snippet.size() <= size);
  }
  return 0;
}
