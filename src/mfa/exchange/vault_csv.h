#pragma once

#include <string>
#include <string_view>
#include <vector>

// The vault's CSV dialect: fields separated by ",", a field holding ",", a double quote, LF or CR
// written between double quotes with its double quotes doubled. Records end with CR LF when
// written; when read, at LF, CR LF or a lone CR.
namespace tavrelo::mfa {

using CsvRecord = std::vector<std::string>;

// One record with its CR LF; a field that starts like a spreadsheet formula is written behind a
// single quote (utils/spreadsheet_cell.h).
std::string csv_line(const std::vector<std::string_view>& fields);

// The records of a text; records whose every field is blank are dropped. Fields are kept
// untrimmed and as written (formula guards included), and a byte-order mark stays part of the
// first field.
std::vector<CsvRecord> parse_csv_records(std::string_view text);

// The records as csv_line was given them: each field's formula guard taken off.
void remove_formula_guards(std::vector<CsvRecord>& records);

}  // namespace tavrelo::mfa
