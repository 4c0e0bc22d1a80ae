#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "utils/result.h"

namespace tavrelo::inspect {

// A cookie that may accompany an inspect request (picked and joined by the evaluator).
struct InspectCookie {
  std::string name;
  std::string value;
  std::string domain;  // a leading "." covers the domain and all its subdomains
  std::string path;
  std::int64_t expires = 0;  // microseconds since 1601-01-01 UTC; 0 or less: session cookie
  bool secure = false;
};

// Where the evaluator asks for cookies once the user has consented.
class InspectCookieSource {
 public:
  virtual ~InspectCookieSource() = default;
  virtual Result<std::vector<InspectCookie>> load_cookies() = 0;
};

// The program's only source: no browser cookie store is read, so no Cookie header is sent.
class NoInspectCookies final : public InspectCookieSource {
 public:
  Result<std::vector<InspectCookie>> load_cookies() override { return std::vector<InspectCookie>{}; }
};

}  // namespace tavrelo::inspect
