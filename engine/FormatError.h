#pragma once
// A text that is not in the form the operation reads: a composite format, a number, a colour.
#include <stdexcept>

namespace engine {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
