#include "platform/keyring/libsecret_functions.h"

#include "utils/shared_library.h"

namespace tavrelo::platform::keyring {

namespace {

Result<LibsecretFunctions> open_libsecret() {
  SharedLibrary library("libsecret-1.so.0");
  LibsecretFunctions f;
  library.bind(f.service_get_type, "secret_service_get_type");
  library.bind(f.service_open_sync, "secret_service_open_sync");
  library.bind(f.service_search_sync, "secret_service_search_sync");
  library.bind(f.service_clear_sync, "secret_service_clear_sync");
  library.bind(f.collection_for_alias_sync, "secret_collection_for_alias_sync");
  library.bind(f.collection_get_locked, "secret_collection_get_locked");
  library.bind(f.item_create_sync, "secret_item_create_sync");
  library.bind(f.item_get_attributes, "secret_item_get_attributes");
  library.bind(f.item_get_secret, "secret_item_get_secret");
  library.bind(f.item_get_locked, "secret_item_get_locked");
  library.bind(f.value_new, "secret_value_new");
  library.bind(f.value_get, "secret_value_get");
  library.bind(f.value_unref, "secret_value_unref");
  // GLib's and GObject's, which libsecret loads.
  library.bind(f.object_unref, "g_object_unref");
  library.bind(f.error_free, "g_error_free");
  library.bind(f.list_free_full, "g_list_free_full");
  library.bind(f.hash_table_new_full, "g_hash_table_new_full");
  library.bind(f.hash_table_insert, "g_hash_table_insert");
  library.bind(f.hash_table_iter_init, "g_hash_table_iter_init");
  library.bind(f.hash_table_iter_next, "g_hash_table_iter_next");
  library.bind(f.hash_table_unref, "g_hash_table_unref");
  library.bind(f.str_hash, "g_str_hash");
  library.bind(f.str_equal, "g_str_equal");
  library.bind(f.str_dup, "g_strdup");
  library.bind(f.free, "g_free");
  if (auto opened = library.status(); !opened)
    return Error("libsecret could not be opened: " + opened.error_text());
  return f;
}

}  // namespace

const Result<LibsecretFunctions>& libsecret_functions() {
  static const Result<LibsecretFunctions> functions = open_libsecret();
  return functions;
}

}  // namespace tavrelo::platform::keyring
