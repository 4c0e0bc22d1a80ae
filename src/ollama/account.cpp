#include "ollama/account.h"

#include <fstream>
#include <sstream>

#include "database/preference_store.h"
#include "ollama/preferences.h"
#include "ollama/server_control.h"
#include "utils/base64.h"

namespace tavrelo::ollama {

namespace {

constexpr auto kKeyFileWait = std::chrono::milliseconds{400};

// Letters, digits and "*-._" stay; a space becomes "+"; every other byte "%XX".
std::string form_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// The first line's key type and key material joined by one space.
std::string key_without_comment(std::string_view key_text) {
  std::istringstream first_line(std::string(key_text.substr(0, key_text.find('\n'))));
  std::string type;
  std::string material;
  first_line >> type >> material;
  if (material.empty()) return type;
  return type + " " + material;
}

std::string unpadded_base64(std::string_view text) {
  std::string encoded = base64_encode(text);
  while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
  return encoded;
}

void run_server_tool(platform::Processes& processes, const std::vector<std::string>& args, bool wait) {
  const auto program = processes.find_program(kServerProgram);
  if (!program) return;
  if (wait)
    (void)processes.run_and_wait(*program, args);
  else
    (void)processes.start_detached(*program, args);
}

}  // namespace

std::optional<std::string> read_signin_key(platform::KnownFolders& folders) {
  auto home = folders.home();
  if (!home) return std::nullopt;
  const auto file = *home / ".ollama" / "id_ed25519.pub";
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return std::string(trim_blank(in ? content.str() : std::string()));
}

std::string device_name(const AccountDesktop& desktop) {
  for (const char* variable : {"COMPUTERNAME", "HOSTNAME"})
    if (auto value = desktop.environment ? desktop.environment(variable) : std::nullopt;
        value && !value->empty())
      return *value;
  return "TavreloDevice";
}

std::string signin_address(std::string_view site, std::string_view key_text, std::string_view device) {
  const std::string key = key_without_comment(key_text);
  if (key.empty()) return std::string(site) + "/signin";
  return std::string(site) + "/connect?name=" + form_encode(device) +
         "&key=" + form_encode(unpadded_base64(key));
}

std::string trigger_signin(const AccountDesktop& desktop, std::string_view site) {
  run_server_tool(desktop.processes, {"signin"}, false);
  auto key = read_signin_key(desktop.folders);
  if (!key) {
    // The tool writes its key moments after it starts.
    desktop.clock.sleep_for(kKeyFileWait);
    key = read_signin_key(desktop.folders);
  }
  const std::string address = signin_address(site, key.value_or(""), device_name(desktop));
  (void)desktop.opener.open_url(address);
  return address;
}

void trigger_signout(platform::Processes* processes) {
  (void)database::write_preference("ollama_api_key", "");
  if (processes) run_server_tool(*processes, {"signout"}, true);
}

Status open_keys_page(platform::Opener& opener, std::string_view site) {
  if (Status opened = opener.open_url(std::string(site) + "/settings/keys"); !opened)
    return Error("Gagal membuka browser: " + opened.error_text());
  return {};
}

OllamaAuthStatus auth_status(platform::KnownFolders* folders) {
  OllamaAuthStatus status;
  if (folders) status.public_key = read_signin_key(*folders).value_or("");
  status.has_key = !status.public_key.empty();
  const auto api_key = read_optional_preference("ollama_api_key");
  status.api_key_configured = api_key && !trim_blank(*api_key).empty();
  status.is_signed_in = status.has_key || status.api_key_configured;
  return status;
}

}  // namespace tavrelo::ollama
