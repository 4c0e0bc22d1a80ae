#include "platform/local/file_credential_store.h"

#include "platform/local/json_file.h"

namespace tavrelo::platform::local {

namespace {
constexpr const char* kCredentials = "credentials";
constexpr const char* kRefused = "The credential store is unavailable or locked";
}  // namespace

FileCredentialStore::FileCredentialStore(std::filesystem::path data_dir, DataProtection& protection)
    : path_(data_dir / ".keys" / "credentials.json"), protection_(protection) {}

Result<std::optional<Credential>> FileCredentialStore::read(std::string_view target) {
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(const Json document, load_json_file(path_));
  const Json& all = document.contains(kCredentials) ? document[kCredentials] : Json::object();
  const auto entry = all.find(std::string(target));
  if (entry == all.end()) return std::optional<Credential>{};
  if (!entry->is_object() || !(*entry)["user_name"].is_string() || !(*entry)["secret"].is_string())
    return Error("The credential store file is damaged");
  TAVRELO_ASSIGN_OR_RETURN(const std::string secret,
                           unprotect_text(protection_, (*entry)["secret"].get<std::string>()));
  return std::optional<Credential>{Credential{std::string(target), (*entry)["user_name"].get<std::string>(),
                                              Bytes(secret.begin(), secret.end())}};
}

Status FileCredentialStore::write(const Credential& credential) {
  if (writes_refused_) return Error(kRefused);
  if (credential.target.empty()) return Error("A credential needs a target name");
  TAVRELO_ASSIGN_OR_RETURN(
      const std::string secret,
      protect_text(protection_, std::string_view(reinterpret_cast<const char*>(credential.secret.data()),
                                                 credential.secret.size())));
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(Json document, load_json_file(path_));
  document[kCredentials][credential.target] = Json{{"user_name", credential.user_name}, {"secret", secret}};
  return save_json_file(path_, document);
}

Result<bool> FileCredentialStore::remove(std::string_view target) {
  if (writes_refused_) return Error(kRefused);
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(Json document, load_json_file(path_));
  if (!document.contains(kCredentials) || document[kCredentials].erase(std::string(target)) == 0)
    return false;
  TAVRELO_TRY(save_json_file(path_, document));
  return true;
}

}  // namespace tavrelo::platform::local
