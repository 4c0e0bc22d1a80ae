#include "utils/spreadsheet_cell.h"

#include <gtest/gtest.h>

namespace tavrelo::spreadsheet {
namespace {

TEST(SpreadsheetCell, GuardsFormulaStartsAndReadsEveryValueBack) {
  const std::pair<std::string, std::string> cases[] = {
      {"=SUM(A1)", "'=SUM(A1)"},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@cmd", "'@cmd"},
      {"\t=1", "'\t=1"},
      {"\r=1", "'\r=1"},
      // The value's own quotes before a formula start get one more, so reading keeps them.
      {"'=1", "''=1"},
      {"''-", "'''-"},
      // Nothing that a spreadsheet reads as a formula changes.
      {"", ""},
      {"'", "'"},
      {"''", "''"},
      {"'quoted'", "'quoted'"},
      {"a=b", "a=b"},
      {" =1", " =1"},
      {"\u00A0=1", "\u00A0=1"},
  };
  for (const auto& [value, cell] : cases) {
    EXPECT_EQ(guarded_cell(value), cell) << value;
    EXPECT_EQ(unguarded_cell(cell), value) << cell;
  }
  // A cell that never was guarded reads as written.
  for (const std::string cell : {"=1", "'a", "'", "-"}) EXPECT_EQ(unguarded_cell(cell), cell);
}

}  // namespace
}  // namespace tavrelo::spreadsheet
