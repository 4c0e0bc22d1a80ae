#pragma once

#include <curl/curl.h>

#include "utils/result.h"

// libcurl, opened at the first request or URL check instead of at every start: with the libraries
// it depends on (TLS, Kerberos, LDAP, SSH, IDN…) it is a good part of what a start would load.
namespace tavrelo::curl {

struct Functions {
  decltype(curl_easy_init)* easy_init = nullptr;
  decltype(curl_easy_setopt)* easy_setopt = nullptr;
  decltype(curl_easy_perform)* easy_perform = nullptr;
  decltype(curl_easy_getinfo)* easy_getinfo = nullptr;
  decltype(curl_easy_strerror)* easy_strerror = nullptr;
  decltype(curl_easy_cleanup)* easy_cleanup = nullptr;
  decltype(curl_multi_init)* multi_init = nullptr;
  decltype(curl_multi_add_handle)* multi_add_handle = nullptr;
  decltype(curl_multi_perform)* multi_perform = nullptr;
  decltype(curl_multi_poll)* multi_poll = nullptr;
  decltype(curl_multi_info_read)* multi_info_read = nullptr;
  decltype(curl_multi_remove_handle)* multi_remove_handle = nullptr;
  decltype(curl_multi_cleanup)* multi_cleanup = nullptr;
  decltype(curl_slist_append)* slist_append = nullptr;
  decltype(curl_slist_free_all)* slist_free_all = nullptr;
  decltype(curl_url)* url = nullptr;
  decltype(curl_url_set)* url_set = nullptr;
  decltype(curl_url_get)* url_get = nullptr;
  decltype(curl_url_strerror)* url_strerror = nullptr;
  decltype(curl_url_cleanup)* url_cleanup = nullptr;
  decltype(curl_free)* free = nullptr;
};

// The library's functions, opened and globally initialised once; the loader's reason when it
// could not be opened. A handle the functions made is only ever freed through them.
const Result<Functions>& functions();

// Owners of the library's handles.
struct EasyFree {
  void operator()(CURL* easy) const { functions()->easy_cleanup(easy); }
};
struct MultiFree {
  void operator()(CURLM* multi) const { functions()->multi_cleanup(multi); }
};
struct ListFree {
  void operator()(curl_slist* list) const { functions()->slist_free_all(list); }
};
struct UrlFree {
  void operator()(CURLU* url) const { functions()->url_cleanup(url); }
};
struct TextFree {
  void operator()(char* text) const { functions()->free(text); }
};

}  // namespace tavrelo::curl
