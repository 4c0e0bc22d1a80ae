#include "snippet_engine/inspect/fetch/https_get.h"

#include <charconv>
#include <memory>
#include <string_view>

#include "utils/curl_functions.h"
#include "utils/version.h"

namespace tavrelo::inspect {

namespace {

using ListHandle = std::unique_ptr<curl_slist, curl::ListFree>;

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string_view header_value(std::string_view line, std::size_t name_length) {
  std::string_view value = line.substr(name_length);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
    value.remove_suffix(1);
  return value;
}

// What the transfer gathers while it runs.
struct Transfer {
  const HttpsGetRequest& request;
  HttpsGetResponse response;
  std::optional<std::size_t> announced_length;
  bool too_large = false;

  bool successful_status() const { return response.status >= 200 && response.status < 300; }

  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      const std::size_t space = line.find(' ');
      long status = 0;
      if (space != std::string_view::npos)
        std::from_chars(line.data() + space + 1, line.data() + line.size(), status);
      transfer.response.status = status;
      transfer.response.location.reset();
      transfer.announced_length.reset();
    } else if (starts_with_ignoring_case(line, "location:")) {
      transfer.response.location = std::string(header_value(line, 9));
    } else if (starts_with_ignoring_case(line, "content-length:")) {
      const std::string_view value = header_value(line, 15);
      std::size_t length = 0;
      if (std::from_chars(value.data(), value.data() + value.size(), length).ec == std::errc())
        transfer.announced_length = length;
    } else if (line == "\r\n" || line == "\n") {
      // End of the headers: an announced length over the limit ends the transfer unread.
      const auto limit = transfer.request.max_body_bytes;
      if (transfer.successful_status() && limit != 0 && transfer.announced_length.value_or(0) > limit) {
        transfer.too_large = true;
        return 0;
      }
    }
    return size * count;
  }

  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t length = size * count;
    if (!transfer.successful_status()) return length;  // only 2xx bodies are wanted
    const auto limit = transfer.request.max_body_bytes;
    if (limit != 0 && transfer.response.body.size() + length > limit) {
      transfer.too_large = true;
      return 0;
    }
    transfer.response.body.append(data, length);
    return length;
  }

  static int on_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& abort = static_cast<Transfer*>(self)->request.abort;
    return abort && abort->aborted() ? 1 : 0;
  }
};

std::string pin_entry(const HttpsGetRequest& request) {
  const bool ipv6 = request.pinned_address.find(':') != std::string::npos;
  const std::string address = ipv6 ? "[" + request.pinned_address + "]" : request.pinned_address;
  const std::string host =
      request.host.find(':') != std::string::npos ? "[" + request.host + "]" : request.host;
  return host + ":" + request.port + ":" + address;
}

}  // namespace

HttpsGetOutcome https_get(const HttpsGetRequest& request) {
  const auto& loaded = curl::functions();
  if (!loaded) return {std::nullopt, {HttpsGetFailure::Other, loaded.error_text()}};
  const curl::Functions& curl = *loaded;
  std::unique_ptr<CURL, curl::EasyFree> easy(curl.easy_init());
  if (!easy) return {std::nullopt, {HttpsGetFailure::Other, "could not create the HTTP client"}};
  CURL* handle = easy.get();
  Transfer transfer{request, {}, {}, false};
  char detail[CURL_ERROR_SIZE] = {};

  ListHandle pin(curl.slist_append(nullptr, pin_entry(request).c_str()));
  ListHandle headers;
  if (request.cookie_header)
    headers.reset(curl.slist_append(nullptr, ("Cookie: " + *request.cookie_header).c_str()));
  const std::string user_agent = "Tavrelo/" + std::string(kVersion);

  curl.easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl.easy_setopt(handle, CURLOPT_RESOLVE, pin.get());
  curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
  curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl.easy_setopt(handle, CURLOPT_USERAGENT, user_agent.c_str());
  curl.easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl.easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  if (request.ca_file) curl.easy_setopt(handle, CURLOPT_CAINFO, request.ca_file->c_str());
  curl.easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  curl.easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  curl.easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl.easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl.easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
  curl.easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode result = curl.easy_perform(handle);
  if (transfer.too_large) return {std::nullopt, {HttpsGetFailure::TooLarge, "response body too large"}};
  if (result == CURLE_OPERATION_TIMEDOUT)
    return {std::nullopt, {HttpsGetFailure::Timeout, "operation timed out"}};
  if (result != CURLE_OK)
    return {std::nullopt, {HttpsGetFailure::Other, detail[0] != '\0' ? detail : curl.easy_strerror(result)}};
  curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &transfer.response.status);
  return {std::move(transfer.response), {}};
}

}  // namespace tavrelo::inspect
