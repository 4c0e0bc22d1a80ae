#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "mfa/accounts/vault_account_records.h"
#include "mfa/exchange/vault_csv.h"
#include "utils/json_record.h"
#include "utils/result.h"

// Password-manager CSV files turned into vault accounts, one insert per row: rows before a failing
// one stay imported, and a row's failure is reported without failing the import.
namespace tavrelo::mfa {

inline constexpr std::size_t kMaxImportCsvBytes = 16u << 20;
inline constexpr std::string_view kCsvTooLarge = "CSV file is too large";
inline constexpr std::string_view kUnrecognizedCsvHeaders =
    "Unrecognized CSV headers. Expected columns: name, url, username, password";

enum class ImportField { name, url, username, password, note, totp };
inline constexpr std::size_t kImportFieldCount = 6;

// The column of each field; when several header cells name one field, the last one.
struct CsvColumns {
  std::array<std::optional<std::size_t>, kImportFieldCount> index;

  const std::optional<std::size_t>& operator[](ImportField field) const {
    return index[static_cast<std::size_t>(field)];
  }
  // A password, user name or url column exists.
  bool recognised() const;
};

// Each header cell trimmed, lower-cased and stripped of "_" and blanks, then looked up among the
// names the password managers use ("Login URL" and "login_url" both name the url).
CsvColumns map_csv_header(const CsvRecord& header);

// The alias a row's name (or, for a blank name or one that is an address, its url's host) gives:
// lower case, letters and digits kept, every other character a "-", no "-" at either end.
std::string imported_alias(std::string_view name, const std::optional<std::string>& url_host);

// The account a row asks for, with its alias not yet made unique; none for a row that names
// nothing (no name, url, user name or password).
std::optional<VaultAddRequest> vault_import_request(const CsvRecord& row, const CsvColumns& columns);

struct VaultImportResult {
  std::uint64_t imported = 0;
  std::uint64_t skipped = 0;
  std::vector<std::string> errors;  // one per skipped row, in row order
};

// Needs the unlocked vault; texts over 16 MiB are refused whole.
Result<VaultImportResult> import_vault_csv(std::string_view csv);

}  // namespace tavrelo::mfa

namespace tavrelo::json {

template <>
struct RecordTraits<mfa::VaultImportResult> {
  using R = mfa::VaultImportResult;
  static constexpr std::string_view name = "VaultImportResult";
  static auto fields() {
    return std::make_tuple(field("imported", &R::imported), field("skipped", &R::skipped),
                           field("errors", &R::errors));
  }
};

}  // namespace tavrelo::json
