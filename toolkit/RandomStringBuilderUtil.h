#pragma once
// Random texts of digits and ASCII letters. Every character draws from new generators
// seeded with the hash of a new UUID.
#include <string>

namespace Halvex {

class RandomStringBuilderUtil {
public:
    // Each character a digit, a lower-case or an upper-case letter, the kind drawn first.
    static std::string Create(int length);
    static std::string CreateNum(int length);
};

}  // namespace Halvex
