#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "commands/router/payload.h"
#include "utils/json.h"
#include "utils/json_reader.h"
#include "utils/json_record.h"
#include "utils/result.h"

namespace tavrelo::commands {

// The named (camelCase) arguments of one call. A handler decodes them one by one in its
// parameter order and returns at the first failure, so the first failing argument is the one
// the page is told about. Members no argument asks for are ignored.
//
// Values are read by the strict JSON reader, whose messages the page receives for a value of the
// wrong shape ("invalid type: integer `5`, expected a string"); integers come only from numbers
// without a fraction inside the type's range. T: text, booleans, integers, floats, Json (any
// value), vectors, string maps, and records and enumerations described in utils/json_record.h.
class Args {
 public:
  Args(std::string command, Payload payload);

  // A missing member fails; JSON null is decoded like any other value.
  template <typename T>
  Result<T> required(std::string_view key) const {
    auto member = member_for(key);
    if (!member) return member.error();
    if (*member == nullptr) return missing_key(key);
    auto decoded = json::read_value<T>(**member);
    if (!decoded) return argument_error(key, decoded.error_text());
    return decoded;
  }

  // A missing or null member is absent.
  template <typename T>
  Result<std::optional<T>> optional(std::string_view key) const {
    auto member = member_for(key);
    if (!member) return member.error();
    if (*member == nullptr || (*member)->is_null()) return std::optional<T>{};
    auto decoded = json::read_value<T>(**member);
    if (!decoded) return argument_error(key, decoded.error_text());
    return std::optional<T>(std::move(decoded).value());
  }

  const std::string& command() const { return command_; }
  const Payload& payload() const { return payload_; }

 private:
  // The member named `key`, or nullptr when there is none (a payload that is not an object has
  // no members). Fails when the payload is a raw byte body.
  Result<const Json*> member_for(std::string_view key) const;
  Error missing_key(std::string_view key) const;
  Error argument_error(std::string_view key, std::string_view inner) const;

  std::string command_;
  Payload payload_;
};

struct CommandCall {
  std::string window_label;
  Args args;
};

// A command's work: its JSON result (null when it has none) or its error text.
using Handler = std::function<Result<Json>(const CommandCall&)>;

}  // namespace tavrelo::commands
