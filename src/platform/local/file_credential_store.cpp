#include "platform/local/file_credential_store.h"

#include "platform/local/json_file.h"
#include "platform/local/key_files.h"

namespace tavrelo::platform::local {

namespace {
constexpr const char* kCredentials = "credentials";
constexpr const char* kRefused = "The credential store is unavailable or locked";

const Json& credentials_in(const Json& document) {
  static const Json kNone = Json::object();
  return document.contains(kCredentials) ? document[kCredentials] : kNone;
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::filesystem::path data_dir, DataProtection& protection)
    : path_(credentials_path(data_dir)), protection_(protection) {}

Result<Credential> FileCredentialStore::open_entry(std::string_view target, const Json& entry) {
  if (!entry.is_object() || !entry.contains("user_name") || !entry["user_name"].is_string() ||
      !entry.contains("secret") || !entry["secret"].is_string())
    return Error("The credential store file is damaged");
  TAVRELO_ASSIGN_OR_RETURN(const std::string secret,
                           unprotect_text(protection_, entry["secret"].get<std::string>()));
  return Credential{std::string(target), entry["user_name"].get<std::string>(),
                    Bytes(secret.begin(), secret.end())};
}

Result<std::optional<Credential>> FileCredentialStore::read(std::string_view target) {
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(const Json document, load_json_file(path_));
  const Json& all = credentials_in(document);
  const auto entry = all.find(std::string(target));
  if (entry == all.end()) return std::optional<Credential>{};
  TAVRELO_ASSIGN_OR_RETURN(Credential credential, open_entry(target, *entry));
  return std::optional<Credential>{std::move(credential)};
}

Result<std::vector<Credential>> FileCredentialStore::read_all() {
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(const Json document, load_json_file(path_));
  std::vector<Credential> credentials;
  for (const auto& [target, entry] : credentials_in(document).items()) {
    TAVRELO_ASSIGN_OR_RETURN(Credential credential, open_entry(target, entry));
    credentials.push_back(std::move(credential));
  }
  return credentials;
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
