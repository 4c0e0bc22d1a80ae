#pragma once

#include <string>

#include "snippets/staged_attachments.h"
#include "utils/json_reader.h"

// A (file name, staged path) pair arrives as a two-element JSON array.
namespace tavrelo::json {

template <>
struct Decoder<services::StagedAttachment> {
  static std::string expected() { return "a tuple of size 2"; }
  static Result<services::StagedAttachment> decode(Reader& reader) {
    const Token& open = reader.next();
    if (open.kind != Token::Kind::BeginArray) return reader.invalid_type(open, expected());
    services::StagedAttachment pair;
    std::size_t length = 0;
    for (std::string* part : {&pair.file_name, &pair.staged_path}) {
      if (reader.peek().kind == Token::Kind::EndArray)
        return reader.fail("invalid length " + std::to_string(length) + ", expected " + expected(), reader.next());
      TAVRELO_ASSIGN_OR_RETURN(*part, Decoder<std::string>::decode(reader));
      ++length;
    }
    while (reader.peek().kind != Token::Kind::EndArray) {
      reader.skip_value();
      ++length;
    }
    const Token& close = reader.next();
    if (length != 2) return reader.fail("invalid length " + std::to_string(length) + ", expected " + expected(), close);
    return pair;
  }
};

}  // namespace tavrelo::json
