#pragma once

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

#include "utils/result.h"
#include "variable/script/value.h"

namespace tavrelo::variable::script {

struct Variable {
  std::string_view name;  // points into the syntax tree, which outlives the run
  Value value;
  bool is_constant = false;
};

// The variables of one run. A function call opens a frame that hides the caller's variables
// (functions see only their parameters); a block drops the variables it declared on exit.
// Variables live in a deque so that a reference to one stays valid while others are added.
class Scope {
 public:
  explicit Scope(std::size_t max_variables_per_frame) : max_per_frame_(max_variables_per_frame) {}

  // The new variable; it stays at this address until its block or frame ends.
  Result<Variable*> declare(std::string_view name, Value value, bool is_constant);
  // The innermost visible variable with this name, or null.
  Variable* find(std::string_view name);

  std::size_t mark() const { return variables_.size(); }
  void truncate(std::size_t mark);

  void enter_frame() { frame_starts_.push_back(variables_.size()); }
  void leave_frame();

 private:
  std::size_t frame_start() const { return frame_starts_.empty() ? 0 : frame_starts_.back(); }

  std::deque<Variable> variables_;
  std::vector<std::size_t> frame_starts_;
  std::size_t max_per_frame_;
};

}  // namespace tavrelo::variable::script
