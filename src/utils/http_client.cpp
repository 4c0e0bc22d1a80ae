#include "utils/http_client.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "utils/curl_functions.h"

namespace tavrelo::http {

namespace {

constexpr long kMaxRedirects = 10;
constexpr int kAbortPollMilliseconds = 50;

using curl::EasyFree;
using curl::ListFree;
using curl::MultiFree;
using curl::UrlFree;
using CurlText = std::unique_ptr<char, curl::TextFree>;

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct UrlParts {
  std::string scheme;
  std::string host;
  std::string port;
};

Result<UrlParts> split_url(const curl::Functions& curl, const std::string& url) {
  std::unique_ptr<CURLU, UrlFree> handle(curl.url());
  if (!handle || curl.url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return Error("builder error: invalid URL");
  auto part = [&](CURLUPart which, unsigned flags) -> std::string {
    char* raw = nullptr;
    if (curl.url_get(handle.get(), which, &raw, flags) != CURLUE_OK) return {};
    return CurlText(raw).get();
  };
  return UrlParts{part(CURLUPART_SCHEME, 0), part(CURLUPART_HOST, 0),
                  part(CURLUPART_PORT, CURLU_DEFAULT_PORT)};
}

// The code of a status line such as "HTTP/1.1 404 Not Found"; 0 when it has none.
long status_of_line(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return 0;
  long code = 0;
  for (char c : line.substr(space + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    code = code * 10 + (c - '0');
  }
  return code;
}

// What a transfer gathers while it runs.
struct Transfer {
  const Request& request;
  Response response;
  bool body_too_large = false;
  bool aborted = false;
  bool headers_announced = false;
  long status_seen = 0;  // of the newest status line
  std::chrono::steady_clock::time_point last_activity = std::chrono::steady_clock::now();

  bool idle_too_long() const {
    const auto limit = request.inactivity_timeout;
    return limit.count() > 0 && std::chrono::steady_clock::now() - last_activity > limit;
  }

  bool streams_body() const {
    if (!request.on_chunk) return false;
    return !request.collect_unsuccessful_body || (status_seen >= 200 && status_seen <= 299);
  }

  bool should_stop() {
    if (request.abort && request.abort->aborted()) aborted = true;
    return aborted;
  }

  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t length = size * count;
    transfer.last_activity = std::chrono::steady_clock::now();
    if (transfer.should_stop()) return 0;
    if (transfer.streams_body()) {
      if (!transfer.headers_announced && transfer.request.on_headers)
        transfer.request.on_headers(transfer.response.headers);
      transfer.headers_announced = true;
      transfer.request.on_chunk(std::string_view(data, length));
      return length;
    }
    const auto limit = transfer.request.max_body_bytes;
    if (limit != 0 && transfer.response.body.size() + length > limit) {
      transfer.body_too_large = true;
      return 0;
    }
    transfer.response.body.append(data, length);
    return length;
  }

  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    transfer.last_activity = std::chrono::steady_clock::now();
    auto& headers = transfer.response.headers;
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      headers.clear();  // a new response (after a redirect or an interim one)
      transfer.status_seen = status_of_line(line);
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      auto value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      headers.push_back(Header{std::string(line.substr(0, colon)), std::string(value)});
    }
    return size * count;
  }
};

std::string describe_failure(const curl::Functions& curl, CURLcode code, CURL* easy, const Transfer& transfer,
                             const char* detail) {
  if (transfer.aborted) return "request aborted";
  if (transfer.body_too_large) return "response body too large";
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return "operation timed out";
    case CURLE_COULDNT_CONNECT: {
      long os_error = 0;
      curl.easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_error);
      return std::string("error trying to connect: ") +
             (os_error != 0 ? std::strerror(static_cast<int>(os_error)) : curl.easy_strerror(code));
    }
    case CURLE_COULDNT_RESOLVE_HOST:
      return "dns error: could not resolve host";
    default:
      break;
  }
  return detail[0] != '\0' ? std::string(detail) : std::string(curl.easy_strerror(code));
}

}  // namespace

std::optional<std::string_view> Response::header(std::string_view name) const {
  for (const auto& header : headers)
    if (equal_ignoring_case(header.name, name)) return std::string_view(header.value);
  return std::nullopt;
}

Result<Response> send(const Request& request) {
  const auto& loaded = curl::functions();
  if (!loaded) return Error("error sending request for url (" + request.url + "): " + loaded.error_text());
  const curl::Functions& curl = *loaded;
  TAVRELO_ASSIGN_OR_RETURN(UrlParts url, split_url(curl, request.url));
  const std::string failure_prefix =
      "error sending request for url (" + url.scheme + "://" + url.host + ":" + url.port + "): ";

  std::unique_ptr<CURL, EasyFree> easy(curl.easy_init());
  std::unique_ptr<CURLM, MultiFree> multi(curl.multi_init());
  if (!easy || !multi) return Error(failure_prefix + "out of memory");
  CURL* handle = easy.get();

  Transfer transfer{request, {}};
  char detail[CURL_ERROR_SIZE] = {};
  curl.easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
  curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout.count()));
  curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_timeout.count()));
  curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  curl.easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl.easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  curl.easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);

  const bool follow = request.follow_redirects && !request.pinned_address;
  curl.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
  curl.easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);

  std::unique_ptr<curl_slist, ListFree> pinned;
  if (request.pinned_address) {
    const bool ipv6 = request.pinned_address->find(':') != std::string::npos;
    const std::string entry = url.host + ":" + url.port + ":" +
                              (ipv6 ? "[" + *request.pinned_address + "]" : *request.pinned_address);
    pinned.reset(curl.slist_append(nullptr, entry.c_str()));
    curl.easy_setopt(handle, CURLOPT_RESOLVE, pinned.get());
  }

  std::unique_ptr<curl_slist, ListFree> headers;
  auto add_header = [&](const std::string& line) {
    headers.reset(curl.slist_append(headers.release(), line.c_str()));
  };
  // "Name;" is how the transport sends a header with an empty value ("Name:" would remove it).
  for (const auto& header : request.headers)
    add_header(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
  // No "Expect: 100-continue" round trip before a body.
  add_header("Expect:");
  curl.easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

  if (request.method == "HEAD") {
    curl.easy_setopt(handle, CURLOPT_NOBODY, 1L);
  } else if (request.method != "GET" || !request.body.empty()) {
    curl.easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    curl.easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl.easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  curl.multi_add_handle(multi.get(), handle);
  int running = 1;
  CURLcode result = CURLE_OK;
  while (running > 0) {
    if (curl.multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) break;
    if (transfer.should_stop()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    if (transfer.idle_too_long()) {
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    curl.multi_poll(multi.get(), nullptr, 0, kAbortPollMilliseconds, nullptr);
  }
  int queued = 0;
  while (CURLMsg* message = curl.multi_info_read(multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == handle) result = message->data.result;
  }
  curl.multi_remove_handle(multi.get(), handle);

  if (result != CURLE_OK || transfer.aborted || transfer.body_too_large)
    return Error(failure_prefix + describe_failure(curl, result, handle, transfer, detail));
  curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &transfer.response.status);
  return std::move(transfer.response);
}

}  // namespace tavrelo::http
