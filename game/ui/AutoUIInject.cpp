/*
 * Fills the widget fields of views from per-class tables and routes clicks back to them. Injection
 * looks up the table by the object's type and runs each entry's Fill, which finds the child and
 * chains the view's click handler onto its pointer listener. A click on an AutoInjectUI then goes
 * through OnClickSignal to the action its map holds for that listener. Tables must be registered
 * before the first injection, as a type without one is skipped silently.
 */
#include "game/ui/AutoUIInject.h"

#include <unordered_map>

#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "game/core/StringUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/widgets/EventTriggerListener.h"

namespace {

// A function-local static, built on first use: AUTO_UI_INJECT registers during static
// initialization, when a plain global in this file might not be constructed yet.
std::unordered_map<std::type_index, std::vector<InjectField>>& Tables() {
    static std::unordered_map<std::type_index, std::vector<InjectField>> tables;
    return tables;
}

}  // namespace

AutoUIInjectAttribute AutoUIInject::Range(const std::string& basePath, int start, int rangeCount) {
    AutoUIInjectAttribute a;
    // Paths stays unset here, which is not the same as an empty path: an array field is then left
    // untouched, and a single field falls back to its own name.
    if (rangeCount <= 0) return a;
    a.Paths.emplace();
    for (int i = 0; i < rangeCount; ++i) {
        std::string number = std::to_string(start + i);
        std::string path = basePath;
        if (path.find('?') == std::string::npos) {
            path += number;
        } else {
            // The search resumes behind the inserted digits. With number 10, "A?/B?" becomes
            // "A10/B?" and then "A10/B10".
            for (std::size_t at = path.find('?'); at != std::string::npos; at = path.find('?', at + number.size()))
                path.replace(at, 1, number);
        }
        a.Paths->push_back(std::move(path));
    }
    return a;
}

// Creates an empty table when there is none, whereas FieldsOf only looks. The reference stays
// valid while other classes register, because unordered_map does not move its elements on rehash.
std::vector<InjectField>& AutoUIInjectFactory::TableOf(std::type_index type) { return Tables()[type]; }

const std::vector<InjectField>* AutoUIInjectFactory::FieldsOf(std::type_index type) {
    auto it = Tables().find(type);
    return it == Tables().end() ? nullptr : &it->second;
}

namespace {

// The three members belong together and must name the same listener class: chain casts without a
// check, relying on the caller having compared the component's type with type.
struct PointerListenerSetting {
    std::optional<std::type_index> type;
    std::function<void(engine::Component&, const PointerDelegate&)> chain;
    std::function<engine::Component*(engine::SceneObject*)> of;
};

// The game's buttons and touch areas carry EventTriggerListener: the view's click handler
// joins the listener's click delegates.
PointerListenerSetting EventTriggerListenerSetting() {
    PointerListenerSetting s;
    s.type = typeid(EventTriggerListener);
    s.chain = [](engine::Component& c, const PointerDelegate& onClick) {
        auto& listener = static_cast<EventTriggerListener&>(c);
        // onClick is captured by value because the listener keeps this handler after the injection
        // call has returned.
        listener.OnClickDelegate.Add(EventTriggerListener::PointerDelegate::Handler::WithToken(
            &listener, [onClick](engine::SceneObject* go, engine::PointerEventData& data) { onClick(go, &data); }));
    };
    s.of = [](engine::SceneObject* go) -> engine::Component* { return go->GetComponent<EventTriggerListener>(); };
    return s;
}

PointerListenerSetting& PointerListener() {
    static PointerListenerSetting setting = EventTriggerListenerSetting();
    return setting;
}

}  // namespace

std::optional<std::type_index>& AutoUIInjectFactory::ListenerType() { return PointerListener().type; }

std::function<void(engine::Component&, const PointerDelegate&)>& AutoUIInjectFactory::ListenerChain() {
    return PointerListener().chain;
}

std::function<engine::Component*(engine::SceneObject*)>& AutoUIInjectFactory::ListenerOf() { return PointerListener().of; }

// A dead object or an unset lookup gives null; calling an empty std::function would throw.
engine::Component* AutoUIInjectFactory::PointerListenerOf(engine::SceneObject* go) {
    return engine::IsLive(go) && ListenerOf() ? ListenerOf()(go) : nullptr;
}

void AutoUIInjectFactory::ResetForTests() { PointerListener() = EventTriggerListenerSetting(); }

engine::Transform* AutoUIInjectFactory::Child(engine::Transform* transform, const std::string& path) {
    return transform ? transform->Find(path) : nullptr;
}

void AutoUIInjectFactory::MissingChild(const std::string& field, engine::Transform* transform, const std::string& path) {
    std::string parent = transform ? transform->GetSceneObject()->Name() : std::string();
    LogManager::LogError("字段名 ", field, " 该UI部件没有标注特性,在节点", parent, "下没有找到该UI部件,路径", parent, "/", path);
}

void AutoUIInjectFactory::UnsupportedField(const std::string& objectText, const std::string& field) {
    LogManager::LogError(objectText, ".", field, "自动注入的字段必须继承自Component、Object或IUIElementView");
}

// object must point to exactly the class that type names, since each Fill casts the void pointer
// straight to that class.
void AutoUIInjectFactory::Inject(std::type_index type, void* object, const std::string& objectText,
                                 engine::Transform* transform, const PointerDelegate& onClick) {
    const std::vector<InjectField>* fields = FieldsOf(type);
    if (!fields || !object) return;
    for (const InjectField& field : *fields) field.Fill(object, objectText, transform, onClick, field);
}

void AutoUIInjectFactory::GetUIInject(IAutoInjectUI* autoInjectUI) {
    if (!autoInjectUI) return;
    LogManager* log = LogManager::Instance();
    log->StartWatch(LogManager::StopWatchType::Monitoring);
    // Captures the raw pointer, so the view has to outlive any listener that can still deliver a
    // click to it.
    PointerDelegate onClick = [autoInjectUI](engine::SceneObject* go, engine::PointerEventData* eventData) {
        autoInjectUI->OnClick(go, eventData);
    };
    // A component reads as its object's name.
    auto* component = dynamic_cast<engine::Component*>(autoInjectUI);
    std::string text = engine::IsLive(component) ? component->GetSceneObject()->Name() : std::string();
    // typeid gives the most derived class and dynamic_cast to void* the start of that whole
    // object. The interface pointer itself would not do: in AutoInjectUI the interface is the
    // second base and may sit at an offset, so Fill would write to wrong addresses.
    Inject(typeid(*autoInjectUI), dynamic_cast<void*>(autoInjectUI), text, autoInjectUI->Transform(), onClick);
    log->StopWatch(LogManager::StopWatchType::Monitoring);
}

engine::Transform* AutoInjectUI::Transform() const { return GetTransform(); }

engine::RectTransform* AutoInjectUI::RectTransform() const { return dynamic_cast<engine::RectTransform*>(GetTransform()); }

void AutoInjectUI::OnClick(engine::SceneObject* go, engine::PointerEventData*) {
    OnClickSignal.Dispatch(AutoUIInjectFactory::PointerListenerOf(go));
}

void AutoInjectUI::OnRegister() {
    // The cast picks the overload taking a Component; OnRemove must bind the same object and
    // method to name the same listener.
    OnClickSignal.AddListener(context::Signal<engine::Component*>::Listener::Bind(
        this, static_cast<void (AutoInjectUI::*)(engine::Component*)>(&AutoInjectUI::OnClick)));
    // Starts an empty map, discarding earlier actions, which is why subclasses add theirs
    // afterwards.
    ViewEventTriggerActions.emplace();
}

void AutoInjectUI::OnRemove() {
    OnClickSignal.RemoveListener(context::Signal<engine::Component*>::Listener::Bind(
        this, static_cast<void (AutoInjectUI::*)(engine::Component*)>(&AutoInjectUI::OnClick)));
    ViewEventTriggerActions.reset();
}

void AutoInjectUI::OnClick(engine::Component* eventTriggerListener) {
    if (!ViewEventTriggerActions) return;
    auto it = ViewEventTriggerActions->find(eventTriggerListener);
    // An entry may hold an empty function, and calling that would throw.
    if (it != ViewEventTriggerActions->end() && it->second) it->second();
}

AutoInjectUI* AutoInjectUI::TouchAutoInjectUI(engine::SceneObject* go, const engine::ComponentType& type) {
    if (!engine::IsLive(go)) {
        LogManager::LogError("Can't touch component of a null game object!!!");
        return nullptr;
    }
    engine::Component* found = nullptr;
    for (const auto& c : go->Components())
        if (engine::IsLive(c.get()) && type.isA(*c)) {
            found = c.get();
            break;
        }
    AutoInjectUI* ui = nullptr;
    // isA also accepts derived classes, so the exact type is checked here. An exact match is
    // reused without a new injection.
    if (found && engine::ComponentTypes::Of(*found) == &type) {
        ui = dynamic_cast<AutoInjectUI*>(found);
    } else {
        // Destroyed immediately, so that the derived widget is gone before its replacement is
        // added.
        if (found) engine::Object::DestroyImmediate(found);
        ui = dynamic_cast<AutoInjectUI*>(go->AddComponent(type));
        AutoUIInjectFactory::Instance()->GetUIInject(ui);
    }
    if (!ui) return nullptr;
    // Removing first keeps a reused widget from listening twice, which would run its action twice
    // per click.
    ui->OnRemove();
    ui->OnRegister();
    return ui;
}
