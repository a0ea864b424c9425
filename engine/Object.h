#pragma once
// The base of everything the engine owns. A destroyed object reads as null through Ref.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int32_t InstanceId() const { return _id; }
    const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    // False from the moment the engine destroys the object.
    bool IsAlive() const { return _life->alive; }
    // True from Destroy (of the object or of a scene object above it) until the object is gone.
    virtual bool IsPendingDestroy() const { return false; }

    // Destroys a scene object or component at the end of the frame.
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);
    // Keeps a scene object (its root) across scene loads.
    static void DontDestroyOnLoad(Object* object);

    struct Life {
        bool alive = true;
    };
    const std::shared_ptr<Life>& LifeToken() const { return _life; }

protected:
    // Called by the owner right before it deletes the object.
    void MarkDead() { _life->alive = false; }
    friend class World;

private:
    std::int32_t _id;
    std::string _name;
    std::shared_ptr<Life> _life;
};

// A weak handle to an engine object: false (and Get() null) once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object), _life(object ? object->LifeToken() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return _life && _life->alive ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    T* _object = nullptr;
    std::shared_ptr<Object::Life> _life;
};

// True when the pointer is set and the object it points to is alive.
inline bool IsLive(const Object* o) { return o && o->IsAlive(); }

}  // namespace engine
