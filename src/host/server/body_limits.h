#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tavrelo::host {

// How large a request body each address of the page server takes. Only POST requests to an
// address given here take one; the server answers a request whose body its address does not take
// from the head alone, before any of the body is read.
class BodyLimits {
 public:
  // POSTs to `path`, or below it when `path` ends with '/', take bodies of up to `max_bytes`. An
  // exact address counts before a folder, and a deeper folder before a shallower one.
  void allow(std::string path, std::uint64_t max_bytes);

  // The most a request with this method and path may send; 0 when it may send no body.
  std::uint64_t limit_for(std::string_view method, std::string_view path) const;
  // The largest of all limits.
  std::uint64_t largest() const;

 private:
  std::map<std::string, std::uint64_t, std::less<>> exact_;
  std::map<std::string, std::uint64_t, std::less<>> folders_;
};

}  // namespace tavrelo::host
