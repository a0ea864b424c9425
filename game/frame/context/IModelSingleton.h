#pragma once
// The module models: initialised and loaded once at boot, ticked every frame.
class IModelSingleton {
public:
    virtual ~IModelSingleton() = default;
    virtual void Init() = 0;
    virtual void Clear() = 0;
    virtual void OnLoadData() = 0;
    virtual void OnHumanLoginBefore() = 0;
    virtual void OnHumanLogin() = 0;
    virtual void OnHumanLoginAfter() = 0;
    virtual void AfterEnterHallScene() = 0;
    virtual void Tick(float deltaSeconds) = 0;
};
