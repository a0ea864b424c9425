#pragma once
// The registry base of ticked objects keyed by id (task queues, actors). Objects added or
// retired during a frame change the registry at the start of its next Tick: an object added in
// frame n is first ticked in frame n+1; one retired in frame n is ticked once more in frame n+1
// and destroyed at the start of frame n+2. Live objects are ticked in ascending id order.
//
// Every object that leaves the registry has DestroyObjectReally called on it, also a newcomer
// refused because its id is taken (a kind's counter wraps after 65,535 ids). An exception from
// one object is logged and the next object goes on.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "game/core/GUID.h"
#include "game/core/GuidObject.h"
#include "game/frame/log/LogManager.h"

class IObjectManager {
public:
    virtual ~IObjectManager() = default;
    virtual void Tick(float deltaTimeInSecond) = 0;
    virtual void Destroy() = 0;
};

template <class T>
    requires std::derived_from<T, IObject>
class ObjectManager : public IObjectManager {
public:
    using Ptr = std::shared_ptr<T>;

    void Tick(float deltaTimeInSecond) override {
        ApplyDestroys();
        ApplyAdds();
        // The next object is looked up again after each call, so an object taken out during
        // the pass is simply not reached.
        for (auto it = _objects.begin(); it != _objects.end();) {
            std::uint64_t guid = it->first;
            Ptr obj = it->second;
            if (obj) {
                LogManager::Guarded([&] { obj->Tick(deltaTimeInSecond); });
                if (obj->IsNeedDestroy()) Remove(obj);
            }
            it = _objects.upper_bound(guid);
        }
    }

    // Live objects only; an exception reaches the caller.
    void FixedTick(float deltaTimeInSecond) {
        for (auto it = _objects.begin(); it != _objects.end();) {
            std::uint64_t guid = it->first;
            if (Ptr obj = it->second) obj->FixedTick(deltaTimeInSecond);
            it = _objects.upper_bound(guid);
        }
    }

    // The live object with the id, else the pending one, else null.
    Ptr GetObjectByGUID(std::uint64_t guid) const {
        if (!GUID::IsValid(guid)) return nullptr;
        if (auto it = _objects.find(guid); it != _objects.end() && it->second) return it->second;
        if (auto it = _needAdds.find(guid); it != _needAdds.end()) return it->second;
        return nullptr;
    }

    virtual void DestroyObject(std::uint64_t guid) { DestroyObject(GetObjectByGUID(guid)); }
    // Deferred: flags the object; the registry destroys it after its next tick.
    virtual void DestroyObject(const Ptr& obj) {
        if (obj) obj->SetIsNeedDestroy(true);
    }

    virtual void DestroyObjectImmediately(std::uint64_t guid) { DestroyObjectImmediately(GetObjectByGUID(guid)); }
    void DestroyObjectImmediately(const Ptr& obj) {
        if (!obj) return;
        DestroyObjectReally(obj);
        std::uint64_t guid = obj->Guid();
        // Only this object's entries: another object may hold the same id after a wrap.
        if (auto it = _needAdds.find(guid); it != _needAdds.end() && it->second == obj) _needAdds.erase(it);
        if (auto it = std::find(_needDestroys.begin(), _needDestroys.end(), guid); it != _needDestroys.end())
            _needDestroys.erase(it);
        if (auto it = _objects.find(guid); it != _objects.end() && it->second == obj) _objects.erase(it);
    }

    // Live ids ascending, then pending ids ascending.
    std::vector<std::uint64_t> GetAllAliveObjectGuids() const {
        std::vector<std::uint64_t> out;
        out.reserve(_objects.size() + _needAdds.size());
        for (const auto& [guid, obj] : _objects) out.push_back(guid);
        for (const auto& [guid, obj] : _needAdds) out.push_back(guid);
        return out;
    }

    std::vector<Ptr> GetAllAliveObjects() const {
        std::vector<Ptr> out;
        out.reserve(_objects.size() + _needAdds.size());
        for (const auto& [guid, obj] : _objects) out.push_back(obj);
        for (const auto& [guid, obj] : _needAdds) out.push_back(obj);
        return out;
    }

    void Destroy() override {
        auto live = std::move(_objects);
        _objects.clear();
        for (const auto& [guid, obj] : live) DestroyObjectReally(obj);
        auto pending = std::move(_needAdds);
        _needAdds.clear();
        for (const auto& [guid, obj] : pending) DestroyObjectReally(obj);
        _needDestroys.clear();
    }

protected:
    ObjectManager() = default;

    // Files the object as pending; it becomes live at the start of the next Tick. A newcomer
    // whose id is already pending is refused and destroyed.
    virtual void Add(const Ptr& obj) {
        if (!obj) return;
        auto [it, added] = _needAdds.emplace(obj->Guid(), obj);
        if (!added) {
            LogManager::LogError("_needAdds exist key, ", obj->Guid());
            DestroyObjectReally(obj);
        }
    }

    // Flags the object and calls its Destroy(); an exception is logged.
    virtual void DestroyObjectReally(const Ptr& obj) {
        if (!obj) return;
        obj->SetIsNeedDestroy(true);
        LogManager::Guarded([&] { obj->Destroy(); });
    }

private:
    void Remove(const Ptr& obj) { _needDestroys.push_back(obj->Guid()); }

    void ApplyDestroys() {
        if (_needDestroys.empty()) return;
        auto queue = std::move(_needDestroys);
        _needDestroys.clear();
        for (std::uint64_t guid : queue) {
            auto it = _objects.find(guid);
            if (it == _objects.end()) continue;
            Ptr obj = std::move(it->second);
            _objects.erase(it);
            DestroyObjectReally(obj);
        }
    }

    void ApplyAdds() {
        if (_needAdds.empty()) return;
        auto adds = std::move(_needAdds);
        _needAdds.clear();
        for (auto& [guid, obj] : adds) {
            if (!obj) continue;
            auto [it, added] = _objects.emplace(guid, obj);
            if (!added) {
                // The id is live (a wrapped counter): the live object stays, the newcomer goes.
                LogManager::LogError("_objects exist key, ", guid);
                DestroyObjectReally(obj);
            }
        }
    }

    std::map<std::uint64_t, Ptr> _objects;
    std::map<std::uint64_t, Ptr> _needAdds;
    std::vector<std::uint64_t> _needDestroys;
};
