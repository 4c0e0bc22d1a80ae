#include "platform/mdns/avahi_functions.h"

#include "utils/shared_library.h"

namespace tavrelo::platform::mdns {

namespace {

Result<AvahiFunctions> open_avahi_client() {
  SharedLibrary library("libavahi-client.so.3");
  AvahiFunctions f;
  library.bind(f.threaded_poll_new, "avahi_threaded_poll_new");
  library.bind(f.threaded_poll_get, "avahi_threaded_poll_get");
  library.bind(f.threaded_poll_start, "avahi_threaded_poll_start");
  library.bind(f.threaded_poll_stop, "avahi_threaded_poll_stop");
  library.bind(f.threaded_poll_lock, "avahi_threaded_poll_lock");
  library.bind(f.threaded_poll_unlock, "avahi_threaded_poll_unlock");
  library.bind(f.threaded_poll_free, "avahi_threaded_poll_free");
  library.bind(f.client_new, "avahi_client_new");
  library.bind(f.client_errno, "avahi_client_errno");
  library.bind(f.client_free, "avahi_client_free");
  library.bind(f.entry_group_new, "avahi_entry_group_new");
  library.bind(f.entry_group_add_service_strlst, "avahi_entry_group_add_service_strlst");
  library.bind(f.entry_group_commit, "avahi_entry_group_commit");
  library.bind(f.entry_group_free, "avahi_entry_group_free");
  library.bind(f.service_browser_new, "avahi_service_browser_new");
  library.bind(f.service_browser_free, "avahi_service_browser_free");
  library.bind(f.service_resolver_new, "avahi_service_resolver_new");
  library.bind(f.service_resolver_free, "avahi_service_resolver_free");
  // The string lists, the error texts and the allocator come from avahi's common library, which
  // the client library loads.
  library.bind(f.string_list_add_pair, "avahi_string_list_add_pair");
  library.bind(f.string_list_get_next, "avahi_string_list_get_next");
  library.bind(f.string_list_get_pair, "avahi_string_list_get_pair");
  library.bind(f.string_list_free, "avahi_string_list_free");
  library.bind(f.strerror, "avahi_strerror");
  library.bind(f.free, "avahi_free");
  if (auto opened = library.status(); !opened)
    return Error("The avahi client library could not be opened: " + opened.error_text());
  return f;
}

}  // namespace

const Result<AvahiFunctions>& avahi_functions() {
  static const Result<AvahiFunctions> functions = open_avahi_client();
  return functions;
}

}  // namespace tavrelo::platform::mdns
