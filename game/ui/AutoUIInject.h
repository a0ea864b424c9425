#pragma once
// Child-widget injection. A view or widget lists, once, the fields it wants filled and the child
// path of each, in a static table:
//     static void InjectFields(AutoUIInjectTable<HomeUIView>& t) {
//         t.Field("Title", &HomeUIView::Title, AutoUIInject::Path("Top/Title"))
//          .Field("Stars", &HomeUIView::Stars, AutoUIInject::Range("Star?", 1, 3));
//     }
// and registers it after the class with AUTO_UI_INJECT(HomeUIView) (components are registered
// with the component factory at the same time). Field kinds, by declared type:
//     Ref<SceneObject>           the child object
//     Ref<T>, T an AutoInjectUI  the child's widget, fetched through TouchAutoInjectUI
//     Ref<T>, T a component      the child's component, added when missing; the pointer listener
//                                also gets the view's click handler chained after its own
//     shared_ptr<E>, E an        made with (child transform, click handler), its own fields
//     element view               injected, then its OnRegister
//     std::vector of the above   one child a path; the first missing path ends the array
// Anything else is logged when the view is injected. Fields are filled in table order.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/TypeName.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/Singleton.h"
#include "platform/context/Signal.h"

namespace engine {
class PointerEventData;
class RectTransform;
class Transform;
}  // namespace engine

class AutoInjectUI;

// (scene object of the clicked listener, pointer event data).
using PointerDelegate = std::function<void(engine::SceneObject* go, engine::PointerEventData* eventData)>;

// What a field's table entry says about its children.
struct AutoUIInjectAttribute {
    std::optional<std::vector<std::string>> Paths;  // none: the field's own name is the path
    bool IsSelf = false;
};

struct AutoUIInject {
    // The child at the field's own name.
    static AutoUIInjectAttribute Named() { return {}; }
    template <class... S>
        requires(sizeof...(S) > 0 && (std::is_convertible_v<S, std::string> && ...))
    static AutoUIInjectAttribute Path(S&&... paths) {
        return {std::vector<std::string>{std::string(std::forward<S>(paths))...}, false};
    }
    // The view's own object (or a component on it).
    static AutoUIInjectAttribute Self(bool isSelf = true) { return {std::nullopt, isSelf}; }
    // `rangeCount` paths numbered from `start`: every "?" of the base path replaced by the
    // number, or the number appended when there is none. A count of 0 or less gives none.
    static AutoUIInjectAttribute Range(const std::string& basePath, int start, int rangeCount);
};

// Anything injected as a whole: screen views and widgets.
class IAutoInjectUI {
public:
    virtual ~IAutoInjectUI() = default;
    virtual engine::Transform* Transform() const = 0;
    virtual engine::RectTransform* RectTransform() const = 0;
    virtual void OnClick(engine::SceneObject* go, engine::PointerEventData* eventData) = 0;
};

// Plain objects made for a child by the injection: (child transform, click handler).
class IUIElementView {
public:
    virtual ~IUIElementView() = default;
    virtual engine::Transform* Transform() const = 0;
    virtual const PointerDelegate& OnClickDelegate() const = 0;
    virtual void OnRegister() {}
};

// One entry of a class's table.
struct InjectField {
    std::string Name;
    AutoUIInjectAttribute Attribute;
    bool IsArray = false;
    // Fills the field of the object (of the table's class) against the transform.
    std::function<void(void* object, const std::string& objectText, engine::Transform* transform,
                       const PointerDelegate& onClick, const InjectField& field)>
        Fill;
};

template <class T>
class AutoUIInjectTable;

class AutoUIInjectFactory : public Singleton<AutoUIInjectFactory> {
public:
    static inline const std::string RegisterMethodName = "OnRegister";

    // Injects a whole view or widget: its own transform, with its OnClick as click handler.
    void GetUIInject(IAutoInjectUI* autoInjectUI);
    // Fills the listed fields of any object of a registered class against a transform.
    template <class T>
    void GetUIInject(engine::Transform* uiTransform, T* uiClassObject, const PointerDelegate& onClickDelegate) {
        Inject(typeid(T), uiClassObject, engine::SimpleTypeName<T>(), uiTransform, onClickDelegate);
    }

    // The table of a class; null when it has none.
    static const std::vector<InjectField>* FieldsOf(std::type_index type);
    template <class T>
    static void Register();

    // The pointer listener type and how the view's click handler chains onto it;
    // EventTriggerListener until another is set.
    template <class L>
    static void SetPointerListener(std::function<void(L& listener, const PointerDelegate& onClick)> chain) {
        ListenerType() = typeid(L);
        ListenerChain() = [chain = std::move(chain)](engine::Component& c, const PointerDelegate& d) {
            chain(static_cast<L&>(c), d);
        };
        ListenerOf() = [](engine::SceneObject* go) -> engine::Component* { return go->GetComponent<L>(); };
    }
    // The listener of an object (null when none or no listener type is set).
    static engine::Component* PointerListenerOf(engine::SceneObject* go);

    // The steps, usable one by one.
    template <class V>
    static void SetFiledWithName(const InjectField& field, engine::Transform* transform, V& filedObject, bool isSelf,
                                 const std::string& name, const PointerDelegate& onClickDelegate,
                                 const std::string& objectText);
    template <class E>
    static void SetArrayFiledWithNames(const InjectField& field, engine::Transform* transform, std::vector<E>& filedObject,
                                       const std::vector<std::string>* names, const PointerDelegate& onClickDelegate,
                                       const std::string& objectText);
    template <class T>
    static T* GetAutoInjectObject(engine::Transform* transform, const PointerDelegate& onClickDelegate);
    template <class E>
    static void AutoInjectElementViewClass(engine::Transform* elementUITransform, E* subObj,
                                           const PointerDelegate& onClickDelegate);

    static void MissingChild(const std::string& field, engine::Transform* transform, const std::string& path);
    static void UnsupportedField(const std::string& objectText, const std::string& field);
    static void ResetForTests();

private:
    template <class V>
    static bool FillSlot(const InjectField& field, engine::Transform* child, V& slot, const PointerDelegate& onClick,
                         const std::string& objectText);
    static void Inject(std::type_index type, void* object, const std::string& objectText, engine::Transform* transform,
                       const PointerDelegate& onClick);
    static std::vector<InjectField>& TableOf(std::type_index type);
    static engine::Transform* Child(engine::Transform* transform, const std::string& path);
    static std::optional<std::type_index>& ListenerType();
    static std::function<void(engine::Component&, const PointerDelegate&)>& ListenerChain();
    static std::function<engine::Component*(engine::SceneObject*)>& ListenerOf();
};

template <class T>
class AutoUIInjectTable {
public:
    explicit AutoUIInjectTable(std::vector<InjectField>& fields) : _fields(fields) {}

    template <class V, class C>
        requires std::is_base_of_v<C, T>
    AutoUIInjectTable& Field(std::string name, V C::*member, AutoUIInjectAttribute attribute = AutoUIInject::Named()) {
        InjectField f;
        f.Name = std::move(name);
        f.Attribute = std::move(attribute);
        f.IsArray = IsVector<V>::value;
        f.Fill = [member](void* object, const std::string& text, engine::Transform* transform,
                          const PointerDelegate& onClick, const InjectField& field) {
            V& value = static_cast<T*>(object)->*member;
            if constexpr (IsVector<V>::value) {
                const std::vector<std::string>* paths = field.Attribute.Paths ? &*field.Attribute.Paths : nullptr;
                AutoUIInjectFactory::SetArrayFiledWithNames(field, transform, value, paths, onClick, text);
            } else {
                const auto& paths = field.Attribute.Paths;
                std::string path = paths && !paths->empty() && !paths->front().empty() ? paths->front() : field.Name;
                AutoUIInjectFactory::SetFiledWithName(field, transform, value, field.Attribute.IsSelf, path, onClick, text);
            }
        };
        _fields.push_back(std::move(f));
        return *this;
    }

    // The fields a base class lists, at this place in the order.
    template <class B>
        requires std::is_base_of_v<B, T>
    AutoUIInjectTable& Base() {
        AutoUIInjectTable<B> base(_fields);
        B::InjectFields(base);
        return *this;
    }

private:
    template <class V>
    struct IsVector : std::false_type {};
    template <class E>
    struct IsVector<std::vector<E>> : std::true_type {};

    std::vector<InjectField>& _fields;
};

// The component base of injected widgets (list elements, bars, menus): a click signal and a map
// from listener to action, so a widget handles its own clicks. Listeners are the objects'
// pointer-listener components.
class AutoInjectUI : public engine::Script, public IAutoInjectUI {
public:
    context::Signal<engine::Component*> OnClickSignal;
    // None until OnRegister.
    std::optional<std::map<const engine::Component*, std::function<void()>>> ViewEventTriggerActions;

    engine::Transform* Transform() const override;
    engine::RectTransform* RectTransform() const override;
    // The click handler of the injection: raises OnClickSignal with the object's listener.
    void OnClick(engine::SceneObject* go, engine::PointerEventData* eventData) override;
    // Subclasses fill ViewEventTriggerActions after calling this.
    virtual void OnRegister();
    virtual void OnRemove();
    // Runs the listener's action, when the map holds one.
    virtual void OnClick(engine::Component* eventTriggerListener);

    // The widget of exactly that type on the object, added and injected when missing (a
    // derived one is replaced), then registered afresh.
    static AutoInjectUI* TouchAutoInjectUI(engine::SceneObject* go, const engine::ComponentType& type);
    template <class T>
    static T* TouchAutoInjectUI(engine::SceneObject* go) {
        return static_cast<T*>(TouchAutoInjectUI(go, engine::ComponentTypes::Register<T>()));
    }
};

namespace autoinject_detail {
template <class V>
struct RefTarget {
    using type = void;
};
template <class T>
struct RefTarget<engine::Ref<T>> {
    using type = T;
};
template <class V>
struct SharedTarget {
    using type = void;
};
template <class E>
struct SharedTarget<std::shared_ptr<E>> {
    using type = E;
};
}  // namespace autoinject_detail

template <class T>
void AutoUIInjectFactory::Register() {
    if constexpr (std::is_base_of_v<engine::Component, T>) engine::ComponentTypes::Register<T>();
    std::vector<InjectField>& fields = TableOf(typeid(T));
    if (!fields.empty()) return;
    AutoUIInjectTable<T> table(fields);
    T::InjectFields(table);
}

template <class V>
void AutoUIInjectFactory::SetFiledWithName(const InjectField& field, engine::Transform* transform, V& filedObject,
                                          bool isSelf, const std::string& name, const PointerDelegate& onClickDelegate,
                                          const std::string& objectText) {
    engine::Transform* child = isSelf ? transform : Child(transform, name);
    if (!child) {
        MissingChild(field.Name, transform, name);
        return;
    }
    FillSlot(field, child, filedObject, onClickDelegate, objectText);
}

template <class E>
void AutoUIInjectFactory::SetArrayFiledWithNames(const InjectField& field, engine::Transform* transform,
                                                std::vector<E>& filedObject, const std::vector<std::string>* names,
                                                const PointerDelegate& onClickDelegate, const std::string& objectText) {
    if (!names || names->empty()) return;
    filedObject.assign(names->size(), E());
    for (std::size_t i = 0; i < names->size(); ++i) {
        engine::Transform* child = Child(transform, (*names)[i]);
        if (!child) {
            MissingChild(field.Name, transform, (*names)[i]);
            return;
        }
        FillSlot(field, child, filedObject[i], onClickDelegate, objectText);
    }
}

template <class V>
bool AutoUIInjectFactory::FillSlot(const InjectField& field, engine::Transform* child, V& slot,
                                   const PointerDelegate& onClick, const std::string& objectText) {
    using R = typename autoinject_detail::RefTarget<V>::type;
    using S = typename autoinject_detail::SharedTarget<V>::type;
    if constexpr (std::is_base_of_v<AutoInjectUI, R>) {
        slot = AutoInjectUI::TouchAutoInjectUI<R>(child->GetSceneObject());
        return true;
    } else if constexpr (std::is_same_v<R, engine::SceneObject> || std::is_base_of_v<engine::Component, R>) {
        slot = GetAutoInjectObject<R>(child, onClick);
        return true;
    } else if constexpr (std::is_base_of_v<IUIElementView, S>) {
        auto view = std::make_shared<S>(child, onClick);
        slot = view;
        AutoInjectElementViewClass(child, view.get(), onClick);
        return true;
    } else {
        UnsupportedField(objectText, field.Name);
        return false;
    }
}

template <class T>
T* AutoUIInjectFactory::GetAutoInjectObject(engine::Transform* transform, const PointerDelegate& onClickDelegate) {
    engine::SceneObject* go = transform->GetSceneObject();
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
        return go;
    } else {
        T* component = SceneObjectHelper::TouchComponent<T>(go);
        if (component && ListenerType() && *ListenerType() == std::type_index(typeid(T)) && onClickDelegate)
            ListenerChain()(*component, onClickDelegate);
        return component;
    }
}

template <class E>
void AutoUIInjectFactory::AutoInjectElementViewClass(engine::Transform* elementUITransform, E* subObj,
                                                    const PointerDelegate& onClickDelegate) {
    Inject(typeid(E), subObj, engine::SimpleTypeName<E>(), elementUITransform, onClickDelegate);
    subObj->OnRegister();
}

// After a class with InjectFields: registers its table (and, for a component, its type).
#define AUTO_UI_INJECT(T) \
    inline const bool T##_inject_registered = (::AutoUIInjectFactory::Register<T>(), true)
