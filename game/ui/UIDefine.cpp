/*
 * Keeps two linked tables: screen to view class and context, and its inverse from view class to
 * screen. The first is filled from the enum when first asked for, with no contexts; the second is
 * derived from it. BindContext finds the screen through the inverse table and then replaces that
 * screen's entry. A screen counts as built once its view class is known to the component factory
 * and its context is alive.
 */
#include "game/ui/UIDefine.h"

#include "engine/ComponentTypes.h"
#include "game/frame/log/LogManager.h"
#include "platform/context/Context.h"

namespace {

struct Tables {
    std::map<UIDefine::Name, UIDefine::ViewDefine> names;
    // Empty until the inverse table has been built.
    std::optional<std::map<std::string, UIDefine::Name>> types;
};

// Screens without a view: they can never be opened.
bool HasView(UIDefine::Name name) {
    auto v = static_cast<std::int32_t>(name);
    // Leaves out BeginnerGuide to LoginChooseServer (28 to 33) and EditorBuilder (46). A new
    // member of Name needs its value admitted here to get an entry.
    return (v >= 0 && v <= 27) || (v >= 34 && v <= 45) || name == UIDefine::Name::PresentationDemo;
}

Tables& State() {
    // Created at the first call, so the tables exist even for callers that run during static
    // initialization.
    static Tables tables;
    return tables;
}

void Build(Tables& t) {
    if (!t.names.empty()) return;
    for (UIDefine::Name name : EnumTableOf<UIDefine::Name>().Values())
        if (HasView(name)) t.names.emplace(name, UIDefine::ViewDefine(UIDefine::ViewClassOf(name)));
}

}  // namespace

// The context is not owned; the weak lifetime handle is what later tells whether the raw pointer
// may still be used.
UIDefine::ViewDefine::ViewDefine(std::string viewClass, context::Context* context)
    : ViewClass(std::move(viewClass)), _context(context), _contextLife(context ? context->Lifetime() : std::weak_ptr<const void>()) {}

const engine::ComponentType* UIDefine::ViewDefine::ViewType() const { return engine::ComponentTypes::Find(ViewClass); }

// An empty weak handle also counts as expired, so an unbound view gives null by the same test.
context::Context* UIDefine::ViewDefine::Context() const { return _contextLife.expired() ? nullptr : _context; }

engine::SceneObject* UIDefine::ViewDefine::ContextObject() const {
    context::Context* c = Context();
    context::ContextView* view = c ? c->GetContextView() : nullptr;
    return view ? view->GetSceneObject() : nullptr;
}

std::map<UIDefine::Name, UIDefine::ViewDefine>& UIDefine::NameDefineDict() {
    Build(State());
    return State().names;
}

bool UIDefine::IsBuilt(Name name) {
    const auto& names = NameDefineDict();
    auto it = names.find(name);
    return it != names.end() && it->second.ViewType() && it->second.Context();
}

const std::map<std::string, UIDefine::Name>& UIDefine::TypeNameDict() {
    Tables& t = State();
    Build(t);
    if (!t.types) {
        t.types.emplace();
        // Goes in order of enum value, so if two screens shared a class the lower one would keep
        // it and the class would be logged.
        for (const auto& [name, define] : t.names)
            if (!t.types->emplace(define.ViewClass, name).second) LogManager::LogError(define.ViewClass);
    }
    return *t.types;
}

std::optional<UIDefine::Name> UIDefine::NameOfView(const std::string& viewClass) {
    const auto& types = TypeNameDict();
    auto it = types.find(viewClass);
    if (it == types.end()) return std::nullopt;
    return it->second;
}

std::string UIDefine::ViewClassOf(Name name) {
    const std::string* member = EnumTableOf<Name>().NameOf(name);
    // A value that is no member gives an empty string.
    return member ? *member + "UIView" : std::string();
}

bool UIDefine::BindContext(const std::string& viewClass, context::Context* context) {
    std::optional<Name> name = NameOfView(viewClass);
    if (!name) {
        LogManager::LogError("没有找到对应", viewClass, "的UI名");
        return false;
    }
    // Replaces the whole entry, so the latest binding wins. The class name stays the same, which
    // keeps the inverse table valid.
    NameDefineDict()[*name] = ViewDefine(viewClass, context);
    return true;
}

void UIDefine::ResetForTests() {
    // Both go together because the inverse table is derived from this one.
    State().names.clear();
    State().types.reset();
}
