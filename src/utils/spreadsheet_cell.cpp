#include "utils/spreadsheet_cell.h"

namespace tavrelo::spreadsheet {

namespace {

constexpr char kTextMark = '\'';
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

// A formula start, possibly behind quotes of the value's own.
bool needs_guard(std::string_view value) {
  const std::size_t first = value.find_first_not_of(kTextMark);
  return first != std::string_view::npos && kFormulaStarts.find(value[first]) != std::string_view::npos;
}

}  // namespace

std::string guarded_cell(std::string_view value) {
  if (!needs_guard(value)) return std::string(value);
  std::string cell;
  cell.reserve(value.size() + 1);
  cell += kTextMark;
  cell += value;
  return cell;
}

std::string unguarded_cell(std::string_view cell) {
  if (cell.size() > 1 && cell.front() == kTextMark && needs_guard(cell.substr(1)))
    return std::string(cell.substr(1));
  return std::string(cell);
}

}  // namespace tavrelo::spreadsheet
