#pragma once

#include <libsecret/secret.h>

#include "utils/result.h"

// libsecret and the GLib calls made on its values, opened when the program first asks for the
// keyring instead of at every start: with GIO and what it brings it is a good part of what a start
// that never meets the keyring (`--version`, a hand-off to the running program) would load.
namespace tavrelo::platform::keyring {

struct LibsecretFunctions {
  decltype(secret_service_get_type)* service_get_type = nullptr;
  decltype(secret_service_open_sync)* service_open_sync = nullptr;
  decltype(secret_service_search_sync)* service_search_sync = nullptr;
  decltype(secret_service_clear_sync)* service_clear_sync = nullptr;
  decltype(secret_collection_for_alias_sync)* collection_for_alias_sync = nullptr;
  decltype(secret_collection_get_locked)* collection_get_locked = nullptr;
  decltype(secret_item_create_sync)* item_create_sync = nullptr;
  decltype(secret_item_get_attributes)* item_get_attributes = nullptr;
  decltype(secret_item_get_secret)* item_get_secret = nullptr;
  decltype(secret_item_get_locked)* item_get_locked = nullptr;
  decltype(secret_value_new)* value_new = nullptr;
  decltype(secret_value_get)* value_get = nullptr;
  decltype(secret_value_unref)* value_unref = nullptr;
  decltype(g_object_unref)* object_unref = nullptr;
  decltype(g_error_free)* error_free = nullptr;
  decltype(g_list_free_full)* list_free_full = nullptr;
  decltype(g_hash_table_new_full)* hash_table_new_full = nullptr;
  decltype(g_hash_table_insert)* hash_table_insert = nullptr;
  decltype(g_hash_table_iter_init)* hash_table_iter_init = nullptr;
  decltype(g_hash_table_iter_next)* hash_table_iter_next = nullptr;
  decltype(g_hash_table_unref)* hash_table_unref = nullptr;
  decltype(g_str_hash)* str_hash = nullptr;
  decltype(g_str_equal)* str_equal = nullptr;
  decltype(g_strdup)* str_dup = nullptr;
  decltype(g_free)* free = nullptr;
};

// Opened once; the loader's reason when libsecret is missing.
const Result<LibsecretFunctions>& libsecret_functions();

// The opened functions: only for what they made, so after libsecret_functions() succeeded.
inline const LibsecretFunctions& libsecret() {
  return *libsecret_functions();
}

}  // namespace tavrelo::platform::keyring
