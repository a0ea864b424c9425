#include "engine/BaseRaycaster.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Ref<BaseRaycaster>>& Registered() {
    static std::vector<Ref<BaseRaycaster>> list;
    return list;
}
}  // namespace

std::vector<BaseRaycaster*> BaseRaycaster::All() {
    auto& list = Registered();
    // Destroyed ones (also those of a world that was reset) read as null: drop them.
    std::erase_if(list, [](const Ref<BaseRaycaster>& r) { return !r; });
    std::vector<BaseRaycaster*> out;
    for (const auto& r : list)
        if (r->IsActiveAndEnabled()) out.push_back(r.Get());
    return out;
}

void BaseRaycaster::OnEnable() {
    auto& list = Registered();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
    auto& list = Registered();
    std::erase_if(list, [this](const Ref<BaseRaycaster>& r) { return !r || r.Get() == this; });
}

}  // namespace engine
