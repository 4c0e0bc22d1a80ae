#include "mfa/exchange/vault_import.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <utility>

#include "clipboard/history/text_case.h"
#include "clipboard/links/web_url.h"
#include "mfa/accounts/vault_account_store.h"
#include "mfa/exchange/unique_mfa_alias.h"
#include "mfa/exchange/vault_export.h"
#include "mfa/lock/vault_lock.h"
#include "utils/utf8.h"

namespace tavrelo::mfa {

namespace {

struct HeaderName {
  std::string_view name;
  ImportField field;
};

constexpr HeaderName kHeaderNames[] = {
    {"name", ImportField::name},         {"title", ImportField::name},
    {"site", ImportField::name},         {"servicename", ImportField::name},
    {"url", ImportField::url},           {"uri", ImportField::url},
    {"website", ImportField::url},       {"loginurl", ImportField::url},
    {"username", ImportField::username}, {"user", ImportField::username},
    {"login", ImportField::username},    {"email", ImportField::username},
    {"password", ImportField::password}, {"pass", ImportField::password},
    {"secret", ImportField::password},   {"note", ImportField::note},
    {"notes", ImportField::note},        {"comment", ImportField::note},
    {"comments", ImportField::note},     {"totp", ImportField::totp},
    {"otp", ImportField::totp},          {"2fa", ImportField::totp},
    {"totpsecret", ImportField::totp},
};

// The program's own export guards formula-like cells; files from other password managers are read
// as they stand, so a password that really starts with a quote keeps it.
bool is_own_export(const CsvRecord& header) {
  static const CsvRecord own = parse_csv_records(kVaultCsvHeader).front();
  return header == own;
}

constexpr std::string_view kFallbackAlias = "imported-login";
constexpr std::string_view kFallbackAccountName = "Account";

std::string header_key(std::string_view cell) {
  std::string key = clipboard::unicode_lower(utf8::trim_white_space(cell));
  std::erase_if(key, [](char c) { return c == '_' || c == ' '; });
  return key;
}

// Letters (the Alphabetic property) and numbers of every script.
bool is_letter_or_digit(UChar32 c) {
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  const auto category = static_cast<UCharCategory>(u_charType(c));
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

std::string hyphenate_non_alphanumerics(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    if (c >= 0 && is_letter_or_digit(c)) {
      utf8::append(out, static_cast<char32_t>(c));
    } else {
      out += '-';
    }
  }
  return out;
}

std::string_view trim_hyphens(std::string_view text) {
  const std::size_t first = text.find_first_not_of('-');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of('-') - first + 1);
}

std::optional<std::string> nonempty(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> url_host(const std::optional<std::string>& url) {
  if (!url) return std::nullopt;
  const auto parsed = clipboard::parse_web_url(*url);
  if (!parsed || !parsed->host || parsed->host->empty()) return std::nullopt;
  return parsed->host;
}

// The row's cell of a field; a missing column or one past the row's end reads as empty.
std::string_view cell(const CsvRecord& row, const CsvColumns& columns, ImportField field) {
  const auto& index = columns[field];
  if (!index || *index >= row.size()) return {};
  return row[*index];
}

std::optional<std::string> trimmed_cell(const CsvRecord& row, const CsvColumns& columns, ImportField field) {
  return nonempty(utf8::trim_white_space(cell(row, columns, field)));
}

Status import_one(VaultAddRequest request, VaultImportResult& result) {
  auto resolved = resolve_unique_mfa_alias(request.alias);
  if (!resolved) return Error("Failed to resolve alias for " + request.alias + ": " + resolved.error_text());
  request.alias = std::move(resolved).value();
  auto inserted = insert_vault_account(request);
  if (!inserted) return Error("Import error: " + inserted.error_text());
  ++result.imported;
  return {};
}

}  // namespace

bool CsvColumns::recognised() const {
  return (*this)[ImportField::password] || (*this)[ImportField::username] || (*this)[ImportField::url];
}

CsvColumns map_csv_header(const CsvRecord& header) {
  CsvColumns columns;
  for (std::size_t column = 0; column < header.size(); ++column) {
    const std::string key = header_key(header[column]);
    const auto* known = std::find_if(std::begin(kHeaderNames), std::end(kHeaderNames),
                                     [&key](const HeaderName& name) { return name.name == key; });
    if (known != std::end(kHeaderNames)) columns.index[static_cast<std::size_t>(known->field)] = column;
  }
  return columns;
}

std::string imported_alias(std::string_view name, const std::optional<std::string>& url_host) {
  std::string base = clipboard::unicode_lower(name);
  if ((base.empty() || base.starts_with("http://") || base.starts_with("https://")) && url_host)
    base = clipboard::unicode_lower(*url_host);
  std::string_view rest = base;
  while (rest.starts_with("www.")) rest.remove_prefix(4);
  const std::string alias(trim_hyphens(hyphenate_non_alphanumerics(rest)));
  return alias.empty() ? std::string(kFallbackAlias) : alias;
}

std::optional<VaultAddRequest> vault_import_request(const CsvRecord& row, const CsvColumns& columns) {
  const std::string name(utf8::trim_white_space(cell(row, columns, ImportField::name)));
  const std::optional<std::string> url = trimmed_cell(row, columns, ImportField::url);
  const std::optional<std::string> username = trimmed_cell(row, columns, ImportField::username);
  const std::optional<std::string> password = nonempty(cell(row, columns, ImportField::password));
  if (name.empty() && !url && !username && !password) return std::nullopt;

  const std::optional<std::string> host = url_host(url);
  VaultAddRequest request;
  request.alias = imported_alias(name, host);
  request.issuer = name.empty() ? host : std::optional<std::string>(name);
  request.account_name = username        ? *username
                         : !name.empty() ? name
                                         : url.value_or(std::string(kFallbackAccountName));
  request.username = username;
  request.url = url;
  request.payload.password = password;
  request.payload.notes = trimmed_cell(row, columns, ImportField::note);
  request.payload.totp_secret = trimmed_cell(row, columns, ImportField::totp);
  return request;
}

Result<VaultImportResult> import_vault_csv(std::string_view csv) {
  TAVRELO_TRY(vault_unlocked_guard());
  if (csv.size() > kMaxImportCsvBytes) return Error(std::string(kCsvTooLarge));
  std::vector<CsvRecord> records = parse_csv_records(csv);
  VaultImportResult result;
  if (records.empty()) return result;
  if (is_own_export(records.front())) remove_formula_guards(records);
  const CsvColumns columns = map_csv_header(records.front());
  if (!columns.recognised()) return Error(std::string(kUnrecognizedCsvHeaders));
  for (std::size_t row = 1; row < records.size(); ++row) {
    std::optional<VaultAddRequest> request = vault_import_request(records[row], columns);
    if (!request) continue;
    const Status imported = import_one(std::move(*request), result);
    if (!imported) {
      ++result.skipped;
      result.errors.push_back(imported.error_text());
    }
  }
  return result;
}

}  // namespace tavrelo::mfa
