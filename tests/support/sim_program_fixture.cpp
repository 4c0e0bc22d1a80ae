#include "support/sim_program_fixture.h"

namespace tavrelo::testing {

using nlohmann::json;

std::string SimProgramTest::invoke(const std::string& command, const json& args) {
  const auto output = program_.run({"invoke", command, args.dump(), "--data-dir", data_.string()});
  EXPECT_EQ(output.exit_code, 0) << command << ": " << output.err;
  return output.out;
}

void SimProgramTest::add_snippet(const std::string& keyword, const std::string& text, const json& changes) {
  json record = json::parse(invoke("add_snippet", {{"name", keyword},
                                                   {"keyword", keyword},
                                                   {"snippetText", text},
                                                   {"description", ""},
                                                   {"aiGenerated", false}}));
  if (changes.empty()) return;
  record.update(changes);
  invoke("update_snippet_cmd", {{"snippet", record}});
}

std::string SimProgramTest::sim(const std::string& script) {
  const auto output = program_.run({"sim", "--data-dir", data_.string()}, script);
  EXPECT_EQ(output.exit_code, 0) << output.err;
  return output.out;
}

}  // namespace tavrelo::testing
