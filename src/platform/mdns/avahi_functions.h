#pragma once

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

#include "utils/result.h"

// The avahi client, opened when discovery first connects to the daemon instead of at every start:
// with D-Bus and systemd's library it brings a good part of what a start would load.
namespace tavrelo::platform::mdns {

struct AvahiFunctions {
  decltype(avahi_threaded_poll_new)* threaded_poll_new = nullptr;
  decltype(avahi_threaded_poll_get)* threaded_poll_get = nullptr;
  decltype(avahi_threaded_poll_start)* threaded_poll_start = nullptr;
  decltype(avahi_threaded_poll_stop)* threaded_poll_stop = nullptr;
  decltype(avahi_threaded_poll_lock)* threaded_poll_lock = nullptr;
  decltype(avahi_threaded_poll_unlock)* threaded_poll_unlock = nullptr;
  decltype(avahi_threaded_poll_free)* threaded_poll_free = nullptr;
  decltype(avahi_client_new)* client_new = nullptr;
  decltype(avahi_client_errno)* client_errno = nullptr;
  decltype(avahi_client_free)* client_free = nullptr;
  decltype(avahi_entry_group_new)* entry_group_new = nullptr;
  decltype(avahi_entry_group_add_service_strlst)* entry_group_add_service_strlst = nullptr;
  decltype(avahi_entry_group_commit)* entry_group_commit = nullptr;
  decltype(avahi_entry_group_free)* entry_group_free = nullptr;
  decltype(avahi_service_browser_new)* service_browser_new = nullptr;
  decltype(avahi_service_browser_free)* service_browser_free = nullptr;
  decltype(avahi_service_resolver_new)* service_resolver_new = nullptr;
  decltype(avahi_service_resolver_free)* service_resolver_free = nullptr;
  decltype(avahi_string_list_add_pair)* string_list_add_pair = nullptr;
  decltype(avahi_string_list_get_next)* string_list_get_next = nullptr;
  decltype(avahi_string_list_get_pair)* string_list_get_pair = nullptr;
  decltype(avahi_string_list_free)* string_list_free = nullptr;
  decltype(avahi_strerror)* strerror = nullptr;
  decltype(avahi_free)* free = nullptr;
};

// Opened once; the loader's reason when the client library is missing.
const Result<AvahiFunctions>& avahi_functions();

// The opened functions: only for what they made, so after avahi_functions() succeeded.
inline const AvahiFunctions& avahi() {
  return *avahi_functions();
}

}  // namespace tavrelo::platform::mdns
