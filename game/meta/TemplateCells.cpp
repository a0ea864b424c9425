/*
 * Moves copies between a used list and an idle queue, so that a rebuilt list instantiates only
 * what the queue cannot supply.
 */
#include "game/meta/TemplateCells.h"

#include <algorithm>

engine::SceneObject* TemplateCells::Create() {
    if (!_template || !_parent) return nullptr;
    engine::SceneObject* copy = nullptr;
    // Copies destroyed while idle read as null and are dropped here.
    while (!copy && !_idle.empty()) {
        copy = _idle.front().Get();
        _idle.pop_front();
    }
    if (!copy) copy = engine::SceneObject::Instantiate(_template.Get(), _parent.Get());
    if (!copy) return nullptr;
    copy->GetTransform()->SetParent(_parent.Get(), false);
    // A reused copy may still have its old place; moving it last keeps the cells in the order of
    // the Create calls.
    copy->GetTransform()->SetAsLastSibling();
    copy->SetActive(true);
    _used.emplace_back(copy);
    return copy;
}

void TemplateCells::Destroy(engine::SceneObject* copy) {
    auto it = std::find_if(_used.begin(), _used.end(), [copy](const auto& r) { return r.Get() == copy; });
    if (it == _used.end()) return;
    _used.erase(it);
    copy->SetActive(false);
    _idle.emplace_back(copy);
}

void TemplateCells::ClearAll() {
    for (const auto& r : _used) {
        if (!r) continue;
        r->SetActive(false);
        _idle.push_back(r);
    }
    _used.clear();
}
