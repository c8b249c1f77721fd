#pragma once

namespace zorvic {

// Outcome of an account creation or a score post.
enum class ResponseBO {
    success = 0,
    invalid_username = 1,
    unavailable_username = 2,
    bad_request = 3,
    // No readable answer came back.
    fail_to_send = 4,
    unknown = 5,
};

const char* ResponseBOName(ResponseBO response);

}  // namespace zorvic
