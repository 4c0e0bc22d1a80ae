#include "sensitive_detector/sensitive_patterns.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "utils/ascii.h"

namespace tavrelo::sensitive_detector {

namespace {

struct PatternSource {
  std::string_view category;
  std::string_view pattern;
  bool (*accepts)(const RegexMatch& match) = nullptr;
};

bool is_ascii_lower(char c) {
  return c >= 'a' && c <= 'z';
}
bool is_ascii_upper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

// Sentence punctuation after a value belongs to the sentence.
std::string_view without_trailing_punctuation(std::string_view value) {
  while (!value.empty() && std::string_view(".,;:!?)]}\"'").find(value.back()) != std::string_view::npos)
    value.remove_suffix(1);
  return value;
}

// "password is ..." names a password only when what follows looks like one: a word of prose
// ("incorrect", "Required") has no digit, no symbol and no capital after its first letter. A PIN
// is digits.
bool password_phrase_value(const RegexMatch& match) {
  const std::string_view keyword = match.group(1).value_or("");
  const std::string_view value = without_trailing_punctuation(match.group(2).value_or(""));
  const std::string keyword_lower = ascii::lower(keyword);
  if (keyword_lower == "pin" || keyword_lower == "passcode")
    return value.size() >= 4 && std::all_of(value.begin(), value.end(), is_ascii_digit);
  if (value.size() < 6) return false;
  const bool inner_capital = std::any_of(value.begin() + 1, value.end(), is_ascii_upper);
  const bool digit_or_symbol = std::any_of(value.begin(), value.end(),
                                           [](char c) { return !is_ascii_lower(c) && !is_ascii_upper(c); });
  return inner_capital || digit_or_symbol;
}

// "name:password": the part after the colon must mix lower case, upper case and a digit or
// symbol, as passwords are made to, which labels ("Subject:Hello"), codes ("SKU:ABC-12345"),
// times and ports never do.
bool credential_pair_password(const RegexMatch& match) {
  const std::string_view password = without_trailing_punctuation(match.group(1).value_or(""));
  if (password.size() < 8) return false;
  const bool lower = std::any_of(password.begin(), password.end(), is_ascii_lower);
  const bool upper = std::any_of(password.begin(), password.end(), is_ascii_upper);
  const bool other = std::any_of(password.begin(), password.end(),
                                 [](char c) { return !is_ascii_lower(c) && !is_ascii_upper(c); });
  return lower && upper && other;
}

// clang-format off
constexpr std::array<PatternSource, kSensitivePatternCount> kPatternSources{{
    {"password", R"re((?i)(password|passwd|pwd|pass|kata\s*sandi|passphrase|pin|otp|kode\s*(verifikasi|otp|login|autentikasi)|recovery\s*code|backup\s*code|security\s*question|jawaban\s*security\s*question|2fa|two\s*factor\s*authentication|authenticator\s*qr|qr\s*(login|pembayaran))\s*[:=]\s*\S+)re"},
    {"api_key", R"re((?i)(api[_-]?key|apikey|token|bearer|auth|secret\s*key|access\s*token|refresh\s*token|session\s*token|ssh\s*private\s*key|seed\s*phrase|mnemonic\s*phrase|webhook\s*secret|oauth\s*token|jwt\s*secret|connection\s*string|file\s*\.env|env\s*file|credentials?|username\s*admin|admin\s*password|login\s*admin|cookie\s*login|encryption\s*key|license\s*key|firebase\s*key|supabase\s*key|aws\s*key|google\s*cloud\s*key|azure\s*key|github\s*token|gitlab\s*token|vercel\s*token|netlify\s*token|smtp\s*password|dkim\s*private\s*key|tls\s*private\s*key|redis\s*password|midtrans\s*key|xendit\s*key|stripe\s*key|paypal\s*secret|whatsapp\s*business\s*token|meta\s*business\s*token|google\s*ads\s*token|tiktok\s*ads\s*token|shopee\s*seller\s*token|tokopedia\s*seller\s*token|lazada\s*seller\s*token|chatbot\s*token|crm\s*token)\s*[:=]\s*["']?\S{8,})re"},
    {"credit_card", R"re(\b\d(?:[\s\-]?\d){12,18}\b)re"},
    {"private_key", R"re(-----BEGIN[A-Z ]+PRIVATE KEY-----)re"},
    {"jwt", R"re(eyJ[a-zA-Z0-9_-]+\.eyJ[a-zA-Z0-9_-]+\.[a-zA-Z0-9_-]+)re"},
    {"env_secret", R"re((?i)(AWS_SECRET|STRIPE_SECRET|SENDGRID_|DB_PASSWORD|SECRET_KEY|PRIVATE_KEY)\s*[:=]\s*["']?\S{8,})re"},
    {"phone", R"re((?:(?:\+62|62|0)[\s\-]?)(?:8\d{2,3}[\s\-]?\d{4}[\s\-]?\d{3,4}|\(?\d{2,4}\)?[\s\-]?\d{3,4}[\s\-]?\d{3,4}))re"},
    {"email", R"re((?i)(?:(?:email|username|user|login|recovery[_\s]email|reset[_\s]email|account[_\s]email|auth[_\s]email|credential|owner|api[_\s]owner|token[_\s]owner|key[_\s]owner)\s*[:=]\s*[a-zA-Z0-9._%+\-]+@[a-zA-Z0-9.\-]+\.[a-zA-Z]{2,}|(?:password\s+reset|reset\s+password|forgot\s+password|account\s+recovery|verify\s+your\s+(?:email|account)|confirm\s+(?:your\s+)?(?:email|account)|two[\s-]factor|2fa|one[\s-]time\s+(?:code|password)|recovery\s+code|backup\s+code|magic\s+link|sign[\s-]in\s+link|credential|login\s+details)\s*(?:[^\n]{0,80})?\s*[a-zA-Z0-9._%+\-]+@[a-zA-Z0-9.\-]+\.[a-zA-Z]{2,}))re"},
    {"id_card", R"re(\b[1-9]\d{15}\b)re"},
    {"identity_medical_family", R"re((?i)(nik|nomor\s*induk\s*kependudukan|ktp|kartu\s*tanda\s*penduduk|kk|kartu\s*keluarga|paspor|nomor\s*paspor|visa|kitas|kitap|sim|surat\s*izin\s*mengemudi|npwp|bpjs|nomor\s*(asuransi|kartu\s*pelajar|kartu\s*mahasiswa|induk\s*siswa|induk\s*mahasiswa|induk\s*karyawan)|student\s*id|employee\s*id|patient\s*id|customer\s*id|diagnosis|rekam\s*medis|resep\s*dokter|hasil\s*(lab|rontgen|mri|ct\s*scan)|riwayat\s*(operasi|obat)|alergi|tekanan\s*darah|kadar\s*gula\s*darah|kondisi\s*mental|psikolog|psikiater|terapi|konseling|disabilitas|kehamilan|menstruasi|kesuburan|data\s*genetik|dna|golongan\s*darah|status\s*vaksin|data\s*smartwatch\s*kesehatan|detak\s*jantung|anak\s*saya|nama\s*anak|sekolah\s*anak|jadwal\s*anak|foto\s*anak|lokasi\s*sekolah|antar\s*jemput|wali\s*murid|catatan\s*(psikolog\s*anak|medis\s*anak)|data\s*(minor|anak)|anak\s*di\s*bawah\s*umur|kontak\s*keluarga|nama\s*(pasangan|orang\s*tua|saudara))\s*[:=]\s*\S+)re"},
    {"finance", R"re((?i)(nomor\s*rekening|rekening\s*bank|kartu\s*(kredit|debit)|cvv|cvc|expiry\s*date|tanggal\s*kedaluwarsa\s*kartu|iban|swift|virtual\s*account|nomor\s*e-wallet|pin\s*e-wallet|saldo\s*rekening|mutasi\s*rekening|bukti\s*transfer|slip\s*gaji|gaji|bonus|tunjangan|laporan\s*pajak|spt|bukti\s*potong|utang|cicilan|pinjaman|paylater|skor\s*kredit|portofolio\s*(saham|crypto)|wallet\s*crypto|crypto\s*wallet|exchange\s*account)\s*[:=]\s*\S+)re"},
    {"address_location", R"re((?i)(alamat\s*(rumah|lengkap|kos|apartemen|kantor|keluarga|pengiriman)|rumah\s*saya|nomor\s*(rumah|unit)|rt|rw|kode\s*pos|koordinat|latitude|longitude|lokasi\s*(saya|real-time)|share\s*location|titik\s*lokasi|jadwal\s*rumah\s*kosong|kode\s*(pintu|alarm\s*rumah)|smart\s*lock\s*code|cctv\s*rumah|rekaman\s*cctv|password\s*wi-?fi|nama\s*wi-?fi)\s*[:=]\s*\S+)re"},
    {"business_legal_links", R"re((?i)(kontrak\s*(kerja|klien|vendor|rahasia)|nda|non-disclosure\s*agreement|proposal\s*rahasia|brief\s*brand|invoice\s*sponsor|rate\s*card|strategi\s*bisnis|roadmap\s*produk|source\s*code\s*privat|repo(sitory)?\s*privat|data(base)?\s*(pelanggan|leads)|crm|mailing\s*list|newsletter\s*subscriber\s*list|audience\s*list|custom\s*audience|lookalike\s*audience|pixel\s*id|data\s*analytics\s*internal|ga4\s*api\s*secret|server-side\s*tracking\s*key|api\s*marketplace|dokumen\s*hukum|gugatan|putusan\s*pengadilan|surat\s*panggilan|perjanjian\s*(kerja|sewa)|akta\s*(kelahiran|nikah|cerai)|sertifikat\s*(rumah|tanah)|shm|ajb|imb|pbb|polis\s*asuransi|klaim\s*asuransi|wasiat|data\s*notaris|konsultasi\s*(hukum|pajak)|google\s*meet|zoom\s*password|meeting\s*password|kode\s*zoom|link\s*meeting|invite\s*link|private\s*link|unlisted\s*video\s*link|private\s*video\s*link|google\s*drive\s*restricted|notion\s*private|figma\s*private|canva\s*private|staging\s*url|admin\s*panel|webhook\s*url)\s*[:=]\s*\S+)re"},
    {"media_travel_metadata", R"re((?i)(chat\s*pribadi|dm\s*pribadi|screenshot\s*chat|email\s*pribadi|lampiran\s*email|voice\s*note|rekaman\s*(telepon|meeting)|transkrip\s*meeting|kalender\s*pribadi|undangan\s*meeting\s*privat|boarding\s*pass|tiket\s*(pesawat|kereta)|nomor\s*booking|kode\s*reservasi|itinerary\s*pribadi|nomor\s*kamar\s*hotel|foto\s*(ktp|paspor|sim|kartu\s*keluarga|buku\s*tabungan|kartu\s*debit|kartu\s*kredit|anak|rumah)|plat\s*nomor\s*kendaraan|stnk|bpkb|nomor\s*(rangka|mesin)|ip\s*address|mac\s*address|imei|serial\s*number\s*perangkat|device\s*id|fingerprint\s*browser|metadata\s*(foto|dokumen)|exif\s*lokasi\s*foto|track\s*changes\s*dokumen|komentar\s*tersembunyi\s*dokumen|backup\s*(whatsapp|telegram|google\s*drive|icloud|onedrive)|clipboard\s*history|password\s*manager\s*export|reset\s*password\s*link|magic\s*link|recovery\s*(email|phone)|trusted\s*device)\s*[:=]\s*\S+)re"},
    {"cvv_otp", R"re((?i)(otp|kode|verifikasi|cvv|cvc)\s*[:=]?\s*\d{3,8}\b)re"},
    {"url_credentials", R"re((?i)\b[a-z][a-z0-9+.\-]{1,15}://[^\s/:@]+:[^\s/@]+@[^\s/?#]+)re"},
    {"password_phrase", R"re((?i)\b(password|passwd|passphrase|passcode|pwd|pin|kata\s*sandi)\s+(?:\w+\s+)?(?:is|was|adalah)\s*:?\s*["']?(\S+))re", password_phrase_value},
    {"credential_pair", R"re((?<![\w:/@.\-])[A-Za-z][\w.\-]{1,63}:(?![/:\s])([^\s:/@]{8,128})(?![^\s]))re", credential_pair_password},
    {"cloud_key", R"re(\b(?:(?:AKIA|ASIA|ABIA|ACCA|AGPA|AIDA|AIPA|ANPA|ANVA|AROA|APKA)[A-Z0-9]{16}|AIza[0-9A-Za-z_\-]{35}|gh[pousr]_[A-Za-z0-9]{36,255}|github_pat_[A-Za-z0-9_]{22,255}|glpat-[A-Za-z0-9_\-]{20,}|xox[abposr]-[A-Za-z0-9\-]{10,}|[sr]k_live_[A-Za-z0-9]{24,})\b)re"},
}};
// clang-format on

// These patterns are part of the program: one that does not compile is a build fault.
Regex::Pointer compile_or_die(std::string_view pattern, std::string_view what) {
  auto compiled = Regex::compile(pattern);
  if (!compiled) {
    std::cerr << what << ": " << compiled.error_text() << std::endl;
    std::abort();
  }
  return std::move(compiled).value();
}

}  // namespace

const std::array<SensitivePattern, kSensitivePatternCount>& sensitive_patterns() {
  static const auto table = [] {
    std::array<SensitivePattern, kSensitivePatternCount> compiled;
    for (std::size_t i = 0; i < kPatternSources.size(); ++i) {
      const auto& source = kPatternSources[i];
      compiled[i] = {source.category,
                     compile_or_die(source.pattern,
                                    "hardcoded sensitive_detector pattern: " + std::string(source.category)),
                     source.accepts};
    }
    return compiled;
  }();
  return table;
}

std::vector<RegexMatch> SensitivePattern::findings(std::string_view text) const {
  std::vector<RegexMatch> matches = regex->find_all(text);
  if (accepts) std::erase_if(matches, [&](const RegexMatch& match) { return !accepts(match); });
  return matches;
}

bool SensitivePattern::found_in(std::string_view text) const {
  if (!accepts) return regex->is_match(text);
  // Patterns with a test never match empty text, so each search starts past the previous match.
  for (auto match = regex->find(text); match; match = regex->find(text, match->end()))
    if (accepts(*match)) return true;
  return false;
}

const Regex& url_pattern() {
  static const Regex::Pointer regex =
      compile_or_die(R"re(https?://[^\s<>"{}|\\^`\[\]]+)re", "hardcoded URL pattern");
  return *regex;
}

const Regex& fenced_code_pattern() {
  static const Regex::Pointer regex =
      compile_or_die(R"re((?s)(?:```[\s\S]*?```|~~~[\s\S]*?~~~))re", "hardcoded fenced-code pattern");
  return *regex;
}

const Regex& uuid_v4_pattern() {
  static const Regex::Pointer regex =
      compile_or_die(R"re((?i)^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$)re",
                     "hardcoded UUID exclusion pattern");
  return *regex;
}

}  // namespace tavrelo::sensitive_detector
