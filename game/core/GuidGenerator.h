#pragma once
// Hands out ids per object kind: after Init the first id of a kind has counter 1; the counter
// wraps after 65,535 ids, so later ids repeat earlier ones of the kind.
#include <cstdint>
#include <vector>

#include "game/core/GUID.h"

class GuidGenerator {
public:
    // One seed per ObjectType member, each the invalid value until Init.
    GuidGenerator();
    // Seeds each kind t with t << 24 (sub type 0, counter 0).
    void Init();
    // The next id of the kind with the sub type in bits 16-23; the invalid id for a kind that
    // is no ObjectType member.
    std::uint64_t GenerateGUID(ObjectType objectType, char16_t subType);

private:
    std::vector<GUID> _guidSeeds;
};

// The same seeds without a sub type. Nothing creates it.
class GuidGeneratorManager {
public:
    GuidGeneratorManager();
    void Init();
    std::uint64_t GenerateGUID(ObjectType objectType);

private:
    std::vector<GUID> _guidSeeds;
};
