#include "mfa/exchange/otpauth_uri.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cstdint>

#include "mfa/codes/totp.h"
#include "mfa/vault_error.h"
#include "utils/utf8.h"

namespace tavrelo::mfa {

namespace {

constexpr std::string_view kTotpPrefix = "otpauth://totp/";
constexpr std::string_view kUndecodable = "QR code could not be decoded";

icu::UnicodeString unicode_of(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string utf8_of(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string unicode_upper(std::string_view text) {
  return utf8_of(unicode_of(text).toUpper(icu::Locale::getRoot()));
}

std::string unicode_lower(std::string_view text) {
  return utf8_of(unicode_of(text).toLower(icu::Locale::getRoot()));
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The octet of one or two hexadecimal digits, or nothing.
std::optional<char> hex_octet(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    const int digit = hex_value(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return static_cast<char>(value);
}

// The query values the import reads; a repeated key keeps its last value.
struct QueryValues {
  std::optional<std::string> secret;
  std::optional<std::string> issuer;
  std::optional<std::string> algorithm;
  std::optional<std::string> digits;
  std::optional<std::string> period;
};

QueryValues read_query(std::string_view query) {
  QueryValues values;
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos) {
      const std::string key = unicode_lower(pair.substr(0, equals));
      const std::string_view value = pair.substr(equals + 1);
      if (key == "secret")
        values.secret = unicode_upper(value);
      else if (key == "issuer")
        values.issuer = percent_decode_component(value);
      else if (key == "algorithm")
        values.algorithm = percent_decode_component(value);
      else if (key == "digits")
        values.digits = percent_decode_component(value);
      else if (key == "period")
        values.period = percent_decode_component(value);
    }
    if (amp == std::string_view::npos) return values;
    query.remove_prefix(amp + 1);
  }
}

bool is_number(const std::optional<std::string>& text, unsigned expected) {
  if (!text) return true;
  unsigned value = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  return error == std::errc() && stop == end && value == expected;
}

// Codes are always HMAC-SHA-1, 6 digits, 30 seconds: a link asking for anything else would give
// codes its service refuses.
bool uses_fixed_parameters(const QueryValues& values) {
  const bool sha1 = !values.algorithm || unicode_upper(*values.algorithm) == "SHA1";
  return sha1 && is_number(values.digits, 6) && is_number(values.period, kTotpPeriodSeconds);
}

}  // namespace

std::string percent_decode_component(std::string_view text) {
  std::string octets;
  octets.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      octets += ' ';
    } else if (c == '%') {
      const std::string_view taken = text.substr(i + 1, 2);
      if (const auto octet = hex_octet(taken)) octets += *octet;
      i += taken.size();
    } else {
      octets += c;
    }
  }
  return utf8::to_valid(octets);
}

Result<OtpauthAccount> parse_otpauth_uri(std::string_view uri) {
  uri = utf8::trim_white_space(uri);
  if (!uri.starts_with(kTotpPrefix)) return vault_error(kUndecodable);
  uri.remove_prefix(kTotpPrefix.size());
  const std::size_t question = uri.find('?');
  if (question == std::string_view::npos) return vault_error(kUndecodable);
  const std::string_view label = uri.substr(0, question);

  OtpauthAccount account;
  std::optional<std::string> label_issuer;
  if (const std::size_t colon = label.find(':'); colon != std::string_view::npos) {
    label_issuer = percent_decode_component(label.substr(0, colon));
    account.account_name = percent_decode_component(label.substr(colon + 1));
  } else {
    account.account_name = percent_decode_component(label);
  }

  QueryValues values = read_query(uri.substr(question + 1));
  if (!values.secret) return vault_error(kUndecodable);
  if (!decode_base32_secret(*values.secret) || !uses_fixed_parameters(values))
    return vault_error(kUnsupportedTotpSecret);
  account.secret = std::move(*values.secret);
  account.issuer = values.issuer ? std::move(values.issuer) : std::move(label_issuer);
  return account;
}

std::string otpauth_base_alias(const OtpauthAccount& account) {
  if (account.issuer) {
    std::string alias = unicode_lower(*account.issuer);
    for (char& c : alias) {
      if (c == ' ') c = '-';
    }
    return alias;
  }
  return account.account_name.substr(0, account.account_name.find('@'));
}

}  // namespace tavrelo::mfa
