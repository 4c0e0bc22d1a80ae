#include "snippet_engine/inspect/selector/css_to_xpath.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "snippet_engine/inspect/selector/css_reader.h"
#include "snippet_engine/inspect/selector/nth_formula.h"
#include "utils/ascii.h"
#include "utils/utf8.h"

namespace tavrelo::inspect {

namespace {

// The descendant step. Written as the descendant axis rather than "//": the two select the same
// nodes because no condition here depends on position, and the axis lets the XPath engine walk
// the tree once instead of building the set of every node first.
constexpr std::string_view kDescendants = "/descendant::";

// One compound selector: an element type ("*" for any) and conditions on the element.
struct Compound {
  std::string tag = "*";
  std::vector<std::string> conditions;

  // The conditions with the type test, joined for use inside one predicate.
  std::string as_condition() const {
    std::vector<std::string> parts;
    if (tag != "*") parts.push_back("self::" + tag);
    parts.insert(parts.end(), conditions.begin(), conditions.end());
    if (parts.empty()) return "true()";
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : " and ") + ("(" + part + ")");
    return joined;
  }

  std::string predicates() const {
    std::string out;
    for (const auto& condition : conditions) out += "[" + condition + "]";
    return out;
  }
};

class Translator {
 public:
  explicit Translator(std::string_view text, std::string_view start = "") : reader_(text), start_(start) {}

  Result<std::string> selector_list() {
    std::vector<Complex> members;
    do {
      reader_.skip_white_space();
      TAVRELO_ASSIGN_OR_RETURN(Complex complex, complex_selector());
      members.push_back(std::move(complex));
    } while (reader_.consume(','));
    if (!reader_.at_end()) return unexpected();
    // A list of lone compounds (".a, .b, h2") is one walk of the tree testing each element once,
    // rather than one walk per member and a sort of their union.
    const bool all_lone =
        std::ranges::all_of(members, [](const Complex& c) { return c.lone_condition.has_value(); });
    if (members.size() > 1 && all_lone) {
      std::string either;
      for (const auto& member : members)
        either += (either.empty() ? "(" : " or (") + *member.lone_condition + ")";
      return std::string(start_) + std::string(kDescendants) + "*[" + either + "]";
    }
    std::string xpath;
    for (const auto& member : members)
      xpath += (xpath.empty() ? "" : " | ") + std::string(start_) + member.path;
    return xpath;
  }

 private:
  Error unexpected() const { return Error("unexpected token: " + reader_.describe_here()); }

  // One complex selector's path; for a lone compound also its test of one element.
  struct Complex {
    std::string path;
    std::optional<std::string> lone_condition;
  };

  Result<Complex> complex_selector() {
    TAVRELO_ASSIGN_OR_RETURN(Compound first, compound());
    Complex complex{std::string(kDescendants) + first.tag + first.predicates(), first.as_condition()};
    std::string& path = complex.path;
    while (true) {
      const bool spaced = reader_.skip_white_space();
      char combinator = ' ';
      if (reader_.peek() == '>' || reader_.peek() == '+' || reader_.peek() == '~') {
        combinator = reader_.peek();
        reader_.advance();
        reader_.skip_white_space();
      } else if (!spaced || reader_.at_end() || reader_.peek() == ',') {
        return complex;
      }
      TAVRELO_ASSIGN_OR_RETURN(Compound next, compound());
      path += step(combinator, next);
      complex.lone_condition.reset();
    }
  }

  static std::string step(char combinator, const Compound& next) {
    switch (combinator) {
      case '>':
        return "/" + next.tag + next.predicates();
      case '+':
        return "/following-sibling::*[1][" + next.as_condition() + "]";
      case '~':
        return "/following-sibling::" + next.tag + next.predicates();
      default:
        return std::string(kDescendants) + next.tag + next.predicates();
    }
  }

  Result<Compound> compound() {
    Compound result;
    bool any = false;
    if (reader_.consume('*')) {
      any = true;
    } else if (auto name = reader_.identifier()) {
      result.tag = ascii::lower(*name);
      any = true;
    }
    if (reader_.peek() == '|') return unexpected();  // namespaces do not exist in HTML documents
    while (true) {
      const char c = reader_.peek();
      if (reader_.at_end() || (c != '#' && c != '.' && c != '[' && c != ':')) break;
      reader_.advance();
      TAVRELO_ASSIGN_OR_RETURN(std::string condition, c == '#'   ? id_condition()
                                                      : c == '.' ? class_condition()
                                                      : c == '[' ? attribute_condition()
                                                                 : pseudo_condition(result.tag));
      result.conditions.push_back(std::move(condition));
      any = true;
    }
    if (!any) return reader_.at_end() ? Error("empty selector") : unexpected();
    return result;
  }

  Result<std::string> required_identifier(std::string_view what) {
    auto name = reader_.identifier();
    if (!name) return Error("expected " + std::string(what) + ", found " + reader_.describe_here());
    return *name;
  }

  Result<std::string> id_condition() {
    // An id may begin with a digit only when escaped, as in CSS.
    TAVRELO_ASSIGN_OR_RETURN(std::string id, required_identifier("identifier after '#'"));
    return "@id = " + xpath_literal(id);
  }

  Result<std::string> class_condition() {
    TAVRELO_ASSIGN_OR_RETURN(std::string name, required_identifier("class name after '.'"));
    return word_condition("@class", name);
  }

  // The plain substring test first: it turns most elements away without building the spaced text.
  static std::string word_condition(const std::string& attribute, const std::string& word) {
    return "contains(" + attribute + ", " + xpath_literal(word) +
           ") and contains(concat(' ', normalize-space(" + attribute + "), ' '), " +
           xpath_literal(" " + word + " ") + ")";
  }

  Result<std::string> attribute_condition() {
    reader_.skip_white_space();
    TAVRELO_ASSIGN_OR_RETURN(std::string name, required_identifier("attribute name"));
    const std::string attribute = "@" + ascii::lower(name);
    reader_.skip_white_space();
    if (reader_.consume(']')) return attribute;
    std::string op;
    if (reader_.peek() == '=') {
      op = "=";
    } else if (std::string_view("~|^$*").find(reader_.peek()) != std::string_view::npos &&
               reader_.peek(1) == '=') {
      op = std::string(1, reader_.peek()) + "=";
    } else {
      return unexpected();
    }
    reader_.advance(op.size());
    reader_.skip_white_space();
    std::optional<std::string> value = reader_.quoted_string();
    if (!value) value = reader_.identifier();
    if (!value) return Error("expected attribute value, found " + reader_.describe_here());
    reader_.skip_white_space();
    if (!reader_.consume(']')) return unexpected();
    return attribute_match(attribute, op, *value);
  }

  static std::string attribute_match(const std::string& attribute, const std::string& op,
                                     const std::string& value) {
    const std::string literal = xpath_literal(value);
    if (op == "=") return attribute + " = " + literal;
    if (op == "|=")
      return attribute + " = " + literal + " or starts-with(" + attribute + ", " +
             xpath_literal(value + "-") + ")";
    // The remaining operators never match an empty value.
    if (value.empty()) return "false()";
    if (op == "~=")
      return value.find_first_of(" \t\n\r\f") == std::string::npos ? word_condition(attribute, value)
                                                                   : "false()";
    if (op == "^=") return "starts-with(" + attribute + ", " + literal + ")";
    if (op == "*=") return "contains(" + attribute + ", " + literal + ")";
    return "substring(" + attribute + ", string-length(" + attribute + ") - " +
           std::to_string(utf8::count_chars(value) - 1) + ") = " + literal;  // $=
  }

  Result<std::string> pseudo_condition(const std::string& tag) {
    if (reader_.peek() == ':') return Error("unsupported pseudo-element: " + reader_.describe_here());
    TAVRELO_ASSIGN_OR_RETURN(std::string raw_name, required_identifier("pseudo-class name"));
    const std::string name = ascii::lower(raw_name);
    if (reader_.consume('(')) {
      auto argument = reader_.parenthesised_argument();
      if (!argument) return Error("expected ')', found end of input");
      return functional_pseudo(name, *argument, tag);
    }
    const std::string same_type = tag == "*" ? "" : tag;
    if (name == "first-child") return std::string("not(preceding-sibling::*)");
    if (name == "last-child") return std::string("not(following-sibling::*)");
    if (name == "only-child") return std::string("not(preceding-sibling::*) and not(following-sibling::*)");
    if (name == "root") return std::string("not(parent::*)");
    if (name == "empty") return std::string("not(*) and not(text())");
    if (name == "checked") return std::string("@checked or (self::option and @selected)");
    if (name == "disabled") return std::string("@disabled");
    if (name == "link" || name == "any-link") return std::string("(self::a or self::area) and @href");
    if (name == "first-of-type" || name == "last-of-type" || name == "only-of-type") {
      if (same_type.empty())
        return Error("unsupported pseudo-class without an element type: ':" + name + "'");
      const std::string before = "not(preceding-sibling::" + same_type + ")";
      const std::string after = "not(following-sibling::" + same_type + ")";
      return name == "first-of-type" ? before : name == "last-of-type" ? after : before + " and " + after;
    }
    return Error("unsupported pseudo-class: ':" + raw_name + "'");
  }

  Result<std::string> functional_pseudo(const std::string& name, std::string_view argument,
                                        const std::string& tag) {
    if (name == "not") {
      Translator inner(argument);
      inner.reader_.skip_white_space();
      TAVRELO_ASSIGN_OR_RETURN(Compound negated, inner.compound());
      inner.reader_.skip_white_space();
      if (!inner.reader_.at_end()) return inner.unexpected();
      return "not(" + negated.as_condition() + ")";
    }
    const bool of_type = name == "nth-of-type" || name == "nth-last-of-type";
    const bool from_end = name == "nth-last-child" || name == "nth-last-of-type";
    if (!of_type && name != "nth-child" && !from_end)
      return Error("unsupported pseudo-class: ':" + name + "()'");
    const auto formula = parse_nth_formula(argument);
    if (!formula) return Error("invalid nth argument: '" + std::string(argument) + "'");
    if (of_type && tag == "*")
      return Error("unsupported pseudo-class without an element type: ':" + name + "()'");
    const std::string siblings =
        std::string(from_end ? "following" : "preceding") + "-sibling::" + (of_type ? tag : "*");
    return nth_condition(*formula, "(count(" + siblings + ") + 1)");
  }

  CssReader reader_;
  std::string_view start_;
};

}  // namespace

std::string xpath_literal(std::string_view text) {
  if (text.find('\'') == std::string_view::npos) return "'" + std::string(text) + "'";
  if (text.find('"') == std::string_view::npos) return "\"" + std::string(text) + "\"";
  std::string out = "concat(";
  std::size_t start = 0;
  for (std::size_t quote; (quote = text.find('\'', start)) != std::string_view::npos; start = quote + 1) {
    if (quote > start) out += "'" + std::string(text.substr(start, quote - start)) + "', ";
    out += "\"'\", ";
  }
  out += "'" + std::string(text.substr(start)) + "')";
  return out;
}

Result<std::string> css_to_xpath(std::string_view selector) {
  return Translator(selector).selector_list();
}

Result<std::string> css_to_relative_xpath(std::string_view selector) {
  return Translator(selector, ".").selector_list();
}

}  // namespace tavrelo::inspect
