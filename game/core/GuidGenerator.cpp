/*
 * Keeps one running seed per object kind and makes an id by raising the counter in that kind's
 * seed. Init has to run before the first request, because until then the seeds hold the invalid
 * value; running it again restarts the counters, so ids repeat.
 */
#include "game/core/GuidGenerator.h"

#include "game/core/TypeUtils.h"

namespace {

// One seed per kind, indexed by the kind's value (the members are 0 upwards).
std::vector<GUID> InvalidSeeds() {
    return std::vector<GUID>(static_cast<std::size_t>(TypeUtils::GetEnumCount<ObjectType>()), GUID::s_Invalid);
}

void SeedKinds(std::vector<GUID>& seeds) {
    for (std::size_t t = 0; t < seeds.size(); ++t) seeds[t] = GUID(static_cast<std::uint64_t>(t) << 24);
}

std::uint64_t Next(std::vector<GUID>& seeds, ObjectType type, char16_t subType) {
    if (!TypeUtils::IsEnumDefined(type)) return GUID::GuidInvalidValue;
    GUID& seed = seeds[static_cast<std::size_t>(type)];
    std::uint64_t v = seed.GetValue();
    // The counter wraps inside its 16 bits; bits 32-63 are cleared.
    std::uint64_t next = (v & GUID::GuidClearID) | ((v + 1) & GUID::GuidValueID);
    seed.SetValue(next);
    // The sub type goes on a copy, so sub types of one kind share one counter. For kind 2 and sub
    // type 5, the first id after Init is 0x02050001 while the seed holds 0x02000001.
    GUID id(next);
    id.SetSubType(subType);
    return id.GetValue();
}

}  // namespace

GuidGenerator::GuidGenerator() : _guidSeeds(InvalidSeeds()) {}
void GuidGenerator::Init() { SeedKinds(_guidSeeds); }
std::uint64_t GuidGenerator::GenerateGUID(ObjectType objectType, char16_t subType) {
    return Next(_guidSeeds, objectType, subType);
}

GuidGeneratorManager::GuidGeneratorManager() : _guidSeeds(InvalidSeeds()) {}
void GuidGeneratorManager::Init() { SeedKinds(_guidSeeds); }
std::uint64_t GuidGeneratorManager::GenerateGUID(ObjectType objectType) { return Next(_guidSeeds, objectType, 0); }
