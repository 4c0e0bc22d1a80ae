#pragma once

#include <string>

#include "fakes/fake_model_server.h"

namespace httplib {
class Response;
}

// What the fakes' scripting routes under /__fake/ share.
namespace tavrelo::fakes::control {

void reply_json(httplib::Response& response, const FakeJson& body);
void reply_bad_request(httplib::Response& response, const std::string& message);

// A text body is sent as it is; any other JSON value as its serialisation.
std::string body_text(const FakeJson& value);

// {method, path, headers, body, json}: the body also parsed, null when it is not JSON.
FakeJson recorded_json(const RecordedRequest& request);

}  // namespace tavrelo::fakes::control
