#pragma once
// The user-report service's operations; their values are also the message-bus keys of the
// service's replies.
#include <cstdint>

enum class OPERATION : std::int32_t {
    START_USER_ACCOUNT = 0,
    PERFORM_USER_SPREAD = 1,
    USER_REPORT = 2,
};
