#include "snippet_engine/inspect/support/chromium.h"

#include <array>
#include <cstdio>
#include <memory>
#include <utility>

namespace tavrelo::inspect::tests {

bool chromium_installed() {
  return std::filesystem::exists(kChromium);
}

std::string dump_dom(const std::string& url, const std::filesystem::path& profile) {
  const std::string command =
      std::string(kChromium) + " --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir='" +
      profile.string() + "' --virtual-time-budget=1000 --dump-dom '" + url + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  std::string output;
  if (!pipe) return output;
  std::array<char, 4096> buffer;
  for (std::size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
    output.append(buffer.data(), read);
  return output;
}

Json fixture_result(const std::string& dom) {
  const std::string open = "<pre id=\"result\">";
  const auto start = dom.find(open);
  if (start == std::string::npos) return nullptr;
  const auto end = dom.find("</pre>", start);
  std::string text = dom.substr(start + open.size(), end - start - open.size());
  for (const auto& [entity, plain] :
       {std::pair{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, std::string(entity).size(), plain);
  }
  return Json::parse(text, nullptr, false);
}

}  // namespace tavrelo::inspect::tests
