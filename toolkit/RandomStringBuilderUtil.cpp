/*
 * Builds text one character at a time through Draw, which takes its randomness from
 * StringUtils::GetUUID; a length of zero or less gives empty text.
 */
#include "toolkit/RandomStringBuilderUtil.h"

#include <functional>
#include <random>

#include "toolkit/StringUtils.h"

namespace Halvex {
namespace {

std::mt19937 NewGenerator() {
    return std::mt19937(static_cast<std::mt19937::result_type>(std::hash<std::string>{}(StringUtils::GetUUID())));
}

// A number in [0, count).
int Draw(int count) {
    std::mt19937 generator = NewGenerator();
    // Both bounds are included, hence count - 1; count must be at least 1.
    return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

}  // namespace

std::string RandomStringBuilderUtil::Create(int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        // The three kinds are equally likely, not the characters: a given digit comes up 1 time in
        // 30, a given letter 1 in 78.
        switch (Draw(3)) {
            case 0: out.push_back(static_cast<char>('0' + Draw(10))); break;
            case 1: out.push_back(static_cast<char>('a' + Draw(26))); break;
            default: out.push_back(static_cast<char>('A' + Draw(26))); break;
        }
    }
    return out;
}

std::string RandomStringBuilderUtil::CreateNum(int length) {
    std::string out;
    for (int i = 0; i < length; ++i) out.push_back(static_cast<char>('0' + Draw(10)));
    return out;
}

}  // namespace Halvex
