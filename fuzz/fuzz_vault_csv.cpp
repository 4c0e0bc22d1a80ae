// A password manager's CSV file chosen by the user: every record read is written back by the
// export's own writer and read again unchanged, formula guards included, and no blank record is
// ever kept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "mfa/exchange/vault_csv.h"
#include "utils/utf8.h"

namespace {

bool is_blank(const tavrelo::mfa::CsvRecord& record) {
  for (const auto& field : record)
    if (!tavrelo::utf8::trim_white_space(field).empty()) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tavrelo::mfa::CsvRecord;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<CsvRecord> records = tavrelo::mfa::parse_csv_records(text);
  std::string written;
  for (const CsvRecord& record : records) {
    FUZZ_CHECK(!record.empty());
    FUZZ_CHECK(!is_blank(record));
    written += tavrelo::mfa::csv_line({record.begin(), record.end()});
  }
  std::vector<CsvRecord> reread = tavrelo::mfa::parse_csv_records(written);
  tavrelo::mfa::remove_formula_guards(reread);
  FUZZ_CHECK(reread == records);
  return 0;
}
