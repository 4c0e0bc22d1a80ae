// A CSV file chosen by the user: splitting never loses or invents characters. Every byte of a line
// ends up in a field except the quotes and separating commas, and a line never spans a line feed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "migration/csv_transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  for (const std::string_view line : tavrelo::migration::split_csv_lines(content)) {
    FUZZ_CHECK(line.find('\n') == std::string_view::npos);
    const auto fields = tavrelo::migration::split_csv_fields(line);
    FUZZ_CHECK(!fields.empty());
    std::size_t kept = 0;
    for (const auto& field : fields) kept += field.size();
    std::size_t structural = 0;
    for (const char c : line) structural += c == '"' || c == ',';
    // Each field beyond the first came from one comma; every other character is kept or is a quote.
    FUZZ_CHECK(kept + fields.size() - 1 <= line.size());
    FUZZ_CHECK(kept + structural >= line.size());
  }
  return 0;
}
