#include "mfa/exchange/vault_csv.h"

#include <algorithm>

#include "utils/spreadsheet_cell.h"
#include "utils/utf8.h"

namespace tavrelo::mfa {

namespace {

void append_field(std::string& out, std::string_view value) {
  const std::string field = spreadsheet::guarded_cell(value);
  if (field.find_first_of(",\"\n\r") == std::string::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

bool is_blank_record(const CsvRecord& record) {
  return std::all_of(record.begin(), record.end(),
                     [](const std::string& field) { return utf8::trim_white_space(field).empty(); });
}

// Collects fields and records; a record is kept only when it holds something.
class CsvReader {
 public:
  void end_field() {
    record_.push_back(std::move(field_));
    field_.clear();
  }
  void end_record() {
    end_field();
    close_record();
  }
  void close_record() {
    if (!is_blank_record(record_)) records_.push_back(std::move(record_));
    record_.clear();
  }
  std::string& field() { return field_; }
  std::vector<CsvRecord> take() { return std::move(records_); }

 private:
  std::string field_;
  CsvRecord record_;
  std::vector<CsvRecord> records_;
};

}  // namespace

std::string csv_line(const std::vector<std::string_view>& fields) {
  std::string line;
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (index > 0) line += ',';
    append_field(line, fields[index]);
  }
  line += "\r\n";
  return line;
}

std::vector<CsvRecord> parse_csv_records(std::string_view text) {
  CsvReader reader;
  bool in_quotes = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (in_quotes) {
      if (c != '"') {
        reader.field() += c;
      } else if (at + 1 < text.size() && text[at + 1] == '"') {
        reader.field() += '"';
        ++at;
      } else {
        in_quotes = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_quotes = true;
        break;
      case ',':
        reader.end_field();
        break;
      case '\n':
        reader.end_record();
        break;
      case '\r':
        reader.end_record();
        if (at + 1 < text.size() && text[at + 1] == '\n') ++at;
        break;
      default:
        reader.field() += c;
    }
  }
  if (!reader.field().empty() || in_quotes) reader.end_field();
  reader.close_record();
  return reader.take();
}

void remove_formula_guards(std::vector<CsvRecord>& records) {
  for (CsvRecord& record : records)
    for (std::string& field : record) field = spreadsheet::unguarded_cell(field);
}

}  // namespace tavrelo::mfa
