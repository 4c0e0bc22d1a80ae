#include "platform/keyring/libsecret_keyring.h"

#include <mutex>

#include "platform/keyring/libsecret_functions.h"
#include "platform/keyring/secret_attributes.h"

namespace tavrelo::platform::keyring {

namespace {

constexpr const char* kSecretContentType = "application/octet-stream";

template <typename T>
struct GObjectUnref {
  void operator()(T* object) const {
    if (object) libsecret().object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct HashTableUnref {
  void operator()(GHashTable* table) const { libsecret().hash_table_unref(table); }
};
using HashTablePtr = std::unique_ptr<GHashTable, HashTableUnref>;

struct ItemListFree {
  void operator()(GList* list) const { libsecret().list_free_full(list, libsecret().object_unref); }
};
using ItemListPtr = std::unique_ptr<GList, ItemListFree>;

struct SecretValueUnref {
  void operator()(SecretValue* value) const { libsecret().value_unref(value); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

// Takes the error a call left; empty when there was none.
class ErrorSlot {
 public:
  ~ErrorSlot() {
    if (error_) libsecret().error_free(error_);
  }
  GError** out() { return &error_; }
  bool failed() const { return error_ != nullptr; }
  std::string text(std::string_view fallback) const {
    return error_ && error_->message ? std::string(error_->message) : std::string(fallback);
  }

 private:
  GError* error_ = nullptr;
};

const SecretSchema& program_schema() {
  static const SecretSchema schema = [] {
    SecretSchema made{};
    made.name = kSecretSchemaName.data();
    made.flags = SECRET_SCHEMA_NONE;
    const std::string_view names[] = {kDataFolderAttribute, kKindAttribute, kKeyIdAttribute, kTargetAttribute,
                                      kUserNameAttribute};
    for (std::size_t index = 0; index < std::size(names); ++index)
      made.attributes[index] = {names[index].data(), SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  return schema;
}

HashTablePtr attribute_table(const SecretAttributes& attributes) {
  const LibsecretFunctions& glib = libsecret();
  HashTablePtr table(glib.hash_table_new_full(glib.str_hash, glib.str_equal, glib.free, glib.free));
  for (const auto& [name, value] : attributes)
    glib.hash_table_insert(table.get(), glib.str_dup(name.c_str()), glib.str_dup(value.c_str()));
  return table;
}

SecretAttributes attributes_of(SecretItem* item) {
  SecretAttributes attributes;
  HashTablePtr table(libsecret().item_get_attributes(item));
  if (!table) return attributes;
  GHashTableIter iterator;
  gpointer name = nullptr;
  gpointer value = nullptr;
  libsecret().hash_table_iter_init(&iterator, table.get());
  while (libsecret().hash_table_iter_next(&iterator, &name, &value))
    attributes.emplace(static_cast<const char*>(name), static_cast<const char*>(value));
  // libsecret's own record of the schema is not one of the program's attributes.
  attributes.erase("xdg:schema");
  return attributes;
}

class LibsecretKeyring final : public SecretKeyring {
 public:
  LibsecretKeyring(GObjectPtr<SecretService> service, GObjectPtr<SecretCollection> collection)
      : service_(std::move(service)), collection_(std::move(collection)) {}

  Result<std::vector<KeyringItem>> find(const SecretAttributes& match) override {
    std::lock_guard guard(mutex_);
    ErrorSlot error;
    const auto table = attribute_table(match);
    ItemListPtr items(libsecret().service_search_sync(
        service_.get(), &program_schema(), table.get(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr,
        error.out()));
    if (error.failed()) return Error(error.text("The Secret Service did not answer"));
    std::vector<KeyringItem> found;
    for (GList* node = items.get(); node != nullptr; node = node->next) {
      auto* item = static_cast<SecretItem*>(node->data);
      SecretValuePtr value(libsecret().item_get_secret(item));
      if (libsecret().item_get_locked(item) || !value)
        return Error("A keyring item of the program is locked");
      gsize length = 0;
      const gchar* bytes = libsecret().value_get(value.get(), &length);
      found.push_back({attributes_of(item), Bytes(bytes, bytes + length)});
    }
    return found;
  }

  Status store(const SecretAttributes& attributes, std::string_view label,
               std::span<const std::uint8_t> secret) override {
    std::lock_guard guard(mutex_);
    ErrorSlot error;
    const auto table = attribute_table(attributes);
    SecretValuePtr value(libsecret().value_new(reinterpret_cast<const gchar*>(secret.data()),
                                               static_cast<gssize>(secret.size()), kSecretContentType));
    const std::string label_text(label);
    GObjectPtr<SecretItem> item(
        libsecret().item_create_sync(collection_.get(), &program_schema(), table.get(), label_text.c_str(),
                                     value.get(), SECRET_ITEM_CREATE_REPLACE, nullptr, error.out()));
    if (!item) return Error(error.text("The Secret Service did not store the secret"));
    return {};
  }

  Result<bool> remove(const SecretAttributes& match) override {
    std::lock_guard guard(mutex_);
    ErrorSlot error;
    const auto table = attribute_table(match);
    const gboolean removed =
        libsecret().service_clear_sync(service_.get(), &program_schema(), table.get(), nullptr, error.out());
    if (error.failed()) return Error(error.text("The Secret Service did not remove the secret"));
    return removed != FALSE;
  }

 private:
  std::mutex mutex_;
  GObjectPtr<SecretService> service_;
  GObjectPtr<SecretCollection> collection_;
};

}  // namespace

KeyringConnection connect_secret_service() {
  if (const auto& opened = libsecret_functions(); !opened)
    return {KeyringAnswer::absent, nullptr, opened.error_text()};
  ErrorSlot error;
  GObjectPtr<SecretService> service(libsecret().service_open_sync(
      libsecret().service_get_type(), nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
  if (!service)
    return {KeyringAnswer::absent, nullptr, error.text("no Secret Service answers on the session bus")};
  GObjectPtr<SecretCollection> collection(libsecret().collection_for_alias_sync(
      service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out()));
  if (!collection) return {KeyringAnswer::refused, nullptr, error.text("it has no default keyring")};
  if (libsecret().collection_get_locked(collection.get()))
    return {KeyringAnswer::refused, nullptr, "its default keyring is locked"};
  return {KeyringAnswer::ready,
          std::make_unique<LibsecretKeyring>(std::move(service), std::move(collection)),
          {}};
}

}  // namespace tavrelo::platform::keyring
