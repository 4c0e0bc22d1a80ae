#include "platform/local/file_registry.h"

#include <algorithm>

#include "platform/local/json_file.h"
#include "utils/base64.h"

namespace tavrelo::platform::local {

namespace {

std::string fold_case(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return folded;
}

Json encode_value(std::string_view name, const RegistryValue& value) {
  Json entry{{"name", name}};
  if (const auto* text = std::get_if<std::string>(&value)) {
    entry["type"] = "string";
    entry["data"] = *text;
  } else if (const auto* dword = std::get_if<std::uint32_t>(&value)) {
    entry["type"] = "dword";
    entry["data"] = *dword;
  } else {
    entry["type"] = "binary";
    entry["data"] = base64_encode(std::get<Bytes>(value));
  }
  return entry;
}

Result<RegistryValue> decode_value(const Json& entry) {
  const auto type = entry.value("type", std::string());
  const auto data = entry.find("data");
  if (data == entry.end()) return Error("The registry file is damaged");
  if (type == "string" && data->is_string()) return RegistryValue(data->get<std::string>());
  if (type == "dword" && data->is_number_unsigned()) return RegistryValue(data->get<std::uint32_t>());
  if (type == "binary" && data->is_string()) {
    TAVRELO_ASSIGN_OR_RETURN(Bytes bytes, base64_decode(data->get<std::string>()));
    return RegistryValue(std::move(bytes));
  }
  return Error("The registry file is damaged");
}

}  // namespace

FileRegistry::FileRegistry(std::filesystem::path file) : file_(std::move(file)) {}

Result<std::optional<RegistryValue>> FileRegistry::read(std::string_view key, std::string_view name) {
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(const Json document, load_json_file(file_));
  const auto found_key = document.find(fold_case(key));
  if (found_key == document.end()) return std::optional<RegistryValue>{};
  const Json& values = (*found_key)["values"];
  const auto found = values.find(fold_case(name));
  if (found == values.end()) return std::optional<RegistryValue>{};
  TAVRELO_ASSIGN_OR_RETURN(RegistryValue value, decode_value(*found));
  return std::optional<RegistryValue>{std::move(value)};
}

Status FileRegistry::write(std::string_view key, std::string_view name, const RegistryValue& value) {
  if (key.empty()) return Error("A registry value needs a key");
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(Json document, load_json_file(file_));
  Json& entry = document[fold_case(key)];
  if (!entry.contains("path")) entry["path"] = key;
  entry["values"][fold_case(name)] = encode_value(name, value);
  return save_json_file(file_, document);
}

Result<bool> FileRegistry::remove(std::string_view key, std::string_view name) {
  std::lock_guard guard(mutex_);
  TAVRELO_ASSIGN_OR_RETURN(Json document, load_json_file(file_));
  const auto found_key = document.find(fold_case(key));
  if (found_key == document.end() || (*found_key)["values"].erase(fold_case(name)) == 0) return false;
  TAVRELO_TRY(save_json_file(file_, document));
  return true;
}

}  // namespace tavrelo::platform::local
