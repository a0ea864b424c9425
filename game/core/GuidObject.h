#pragma once
// Members of the id registries (task queues, actors): an id fixed at construction, a flag that
// asks the registry to destroy the object, and the registry's per-frame and fixed-step calls.
#include <cstdint>
#include <string>

#include "engine/Delegate.h"

class IObject {
public:
    virtual ~IObject() = default;
    virtual std::uint64_t Guid() const = 0;
    virtual bool IsNeedDestroy() const = 0;
    virtual void SetIsNeedDestroy(bool value) = 0;
    virtual void Tick(float deltaTimeInSecond) = 0;
    virtual void FixedTick(float deltaTimeInSecond) = 0;
    virtual void Destroy() = 0;
    virtual std::string ToString() const = 0;
};

// IObject is a virtual base, so an interface that extends it (the actor controller's) and this
// base meet in one IObject.
class GuidObject : public virtual IObject {
public:
    using GuidObjectEvent = engine::Event<>;

    std::string ToString() const override { return std::to_string(_guid); }
    std::uint64_t Guid() const override { return _guid; }
    bool IsNeedDestroy() const override { return _isNeedDestroy; }
    void SetIsNeedDestroy(bool value) override { _isNeedDestroy = value; }
    void Tick(float) override {}
    void FixedTick(float) override {}
    void Destroy() override {}

protected:
    explicit GuidObject(std::uint64_t guid) : _guid(guid) {}

private:
    std::uint64_t _guid;
    bool _isNeedDestroy = false;
};
