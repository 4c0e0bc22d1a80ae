#include "utils/curl_functions.h"

#include "utils/shared_library.h"

namespace tavrelo::curl {

namespace {

Result<Functions> open_curl() {
  SharedLibrary library("libcurl.so.4");
  Functions f;
  library.bind(f.easy_init, "curl_easy_init");
  library.bind(f.easy_setopt, "curl_easy_setopt");
  library.bind(f.easy_perform, "curl_easy_perform");
  library.bind(f.easy_getinfo, "curl_easy_getinfo");
  library.bind(f.easy_strerror, "curl_easy_strerror");
  library.bind(f.easy_cleanup, "curl_easy_cleanup");
  library.bind(f.multi_init, "curl_multi_init");
  library.bind(f.multi_add_handle, "curl_multi_add_handle");
  library.bind(f.multi_perform, "curl_multi_perform");
  library.bind(f.multi_poll, "curl_multi_poll");
  library.bind(f.multi_info_read, "curl_multi_info_read");
  library.bind(f.multi_remove_handle, "curl_multi_remove_handle");
  library.bind(f.multi_cleanup, "curl_multi_cleanup");
  library.bind(f.slist_append, "curl_slist_append");
  library.bind(f.slist_free_all, "curl_slist_free_all");
  library.bind(f.url, "curl_url");
  library.bind(f.url_set, "curl_url_set");
  library.bind(f.url_get, "curl_url_get");
  library.bind(f.url_strerror, "curl_url_strerror");
  library.bind(f.url_cleanup, "curl_url_cleanup");
  library.bind(f.free, "curl_free");
  decltype(curl_global_init)* global_init = nullptr;
  library.bind(global_init, "curl_global_init");
  TAVRELO_TRY(library.status());
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return Error("libcurl did not initialise");
  return f;
}

}  // namespace

const Result<Functions>& functions() {
  static const Result<Functions> loaded = open_curl();
  return loaded;
}

}  // namespace tavrelo::curl
