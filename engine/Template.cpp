/*
 * Turns template JSON into a tree of asset objects and ties the life of that tree to the Template
 * that holds its root. Parse checks the text, then a Builder walks the tree once to create
 * objects, ids and components, queuing component fields as it goes. A second pass fills those
 * fields, when references can reach objects anywhere in the tree. A badly formed tree ends the
 * build with an error, whereas a bad component or field is logged and skipped.
 */
#include "engine/Template.h"

#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ComponentFields.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxObjects = 200000;

// A component whose fields wait for the second pass. The fields pointer aims into the parsed
// document, so the document must outlive the queue; Parse holds both as locals and runs SetFields
// before it returns.
struct Pending {
    Component* component;
    const ComponentType* type;
    const nlohmann::json* fields;
    std::string where;
};

class Builder : public TemplateRefs {
public:
    // Null for an id not registered so far, so the answers are complete only once Build has walked
    // the whole tree.
    SceneObject* ObjectOf(long long id) const override {
        auto it = _ids.find(id);
        return it == _ids.end() ? nullptr : it->second.Get();
    }

    // Creates the object and its subtree; false for a tree that is not well formed.
    bool Build(const nlohmann::json& j, SceneObject* parent, int depth, SceneObject*& made) {
        if (!j.is_object()) return Fail("an object is not a JSON object");
        // The root has depth 0, so depth 64 still passes and 65 fails, which bounds the recursion.
        if (depth > kMaxDepth) return Fail("the tree is deeper than " + std::to_string(kMaxDepth));
        if (++_count > kMaxObjects) return Fail("the tree has too many objects");
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "New Object";
        SceneObject* o = World::Get().CreateAssetObject(name, parent);
        // Handed out before the later checks can fail, so the caller gets the root even of a tree
        // that breaks off further down.
        made = o;
        // The id is optional; without one, ObjectOf cannot find the object.
        if (j.contains("id")) {
            if (!j["id"].is_number_integer()) return Fail("the id of " + name + " is not a whole number");
            if (!_ids.emplace(j["id"].get<long long>(), o).second) return Fail("the id " + j["id"].dump() + " is used twice");
        }
        // A value of the wrong type is passed over here and the object keeps what it was created
        // with, unlike a bad id, which ends the build.
        if (j.contains("tag") && j["tag"].is_string()) o->SetTag(j["tag"].get<std::string>());
        if (j.contains("layer") && j["layer"].is_number_integer()) o->SetLayer(j["layer"].get<int>());
        if (j.contains("active") && j["active"].is_boolean()) o->SetActive(j["active"].get<bool>());
        if (!Placement(j, o)) return false;
        if (j.contains("components")) {
            if (!j["components"].is_array()) return Fail("the components of " + name + " are not a list");
            for (const nlohmann::json& c : j["components"]) AddComponent(c, o);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) return Fail("the children of " + name + " are not a list");
            for (const nlohmann::json& child : j["children"]) {
                SceneObject* ignored = nullptr;
                if (!Build(child, o, depth + 1, ignored)) return false;
            }
        }
        return true;
    }

    // Fields after the whole tree stands, so references reach objects made later.
    void SetFields() {
        // Components come in the order Build met them, a parent's before its children's. Within
        // one component nlohmann::json iterates keys in sorted order, so "speed" is set before
        // "target" however the file orders them.
        for (const Pending& p : _pending) {
            for (auto& [key, value] : p.fields->items()) {
                const ComponentField* field = p.type->FindField(key);
                if (!field) {
                    Log::Error("Template " + _name + ": " + p.where + " has no field " + key);
                } else if (!field->read(*p.component, value, *this)) {
                    Log::Error("Template " + _name + ": the value of " + p.where + "." + key + " does not fit");
                }
            }
        }
    }

    std::string _name, _error;
    int _count = 0;

private:
    bool Fail(std::string why) {
        _error = std::move(why);
        return false;
    }

    // Starts from the transform's current values, so an absent key changes nothing, and writes
    // only after all four reads pass. "euler" wins over "rotation" when both are given, though a
    // malformed "rotation" still fails the build.
    bool Placement(const nlohmann::json& j, SceneObject* o) {
        Transform* t = o->GetTransform();
        auto read = [&](const char* key, auto& value) {
            if (!j.contains(key)) return true;
            using V = std::decay_t<decltype(value)>;
            if (FieldCodec<V>::Read(j[key], value, *this)) return true;
            return Fail(std::string("the ") + key + " of " + o->Name() + " is not a list of numbers");
        };
        Vector3 position = t->LocalPosition(), euler, scale = t->LocalScale();
        Quaternion rotation = t->LocalRotation();
        if (!read("position", position) || !read("scale", scale) || !read("rotation", rotation) || !read("euler", euler))
            return false;
        t->SetLocalPosition(position);
        t->SetLocalScale(scale);
        t->SetLocalRotation(j.contains("euler") ? Quaternion::Euler(euler) : rotation);
        return true;
    }

    void AddComponent(const nlohmann::json& c, SceneObject* o) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Log::Error("Template " + _name + ": a component of " + o->Name() + " has no type");
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = ComponentTypes::Find(typeName);
        if (!type) {
            Log::Error("Template " + _name + ": the component type " + typeName + " of " + o->Name() + " is not known");
            return;
        }
        Component* component = o->AddComponent(*type);
        if (!component) return;
        // "enabled" counts for a Behaviour only; on another kind of component it is passed over.
        if (auto* b = dynamic_cast<Behaviour*>(component); b && c.contains("enabled") && c["enabled"].is_boolean())
            b->SetEnabled(c["enabled"].get<bool>());
        if (c.contains("fields")) {
            if (c["fields"].is_object())
                _pending.push_back({component, type, &c["fields"], o->Name() + "." + typeName});
            else
                Log::Error("Template " + _name + ": the fields of " + o->Name() + "." + typeName + " are not an object");
        }
    }

    std::unordered_map<long long, Ref<SceneObject>> _ids;
    std::vector<Pending> _pending;
};

}  // namespace

// The root is null when the build failed before making it, as for a "root" that is not an object.
Template::~Template() {
    if (SceneObject* root = _root.Get()) World::Get().DestroyImmediate(root);
}

std::shared_ptr<Template> Template::Parse(std::string name, const Bytes& json, std::string* error) {
    // The last argument turns exceptions off, so broken text gives a discarded value to test
    // instead of a throw.
    nlohmann::json j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    auto fail = [&](const std::string& why) -> std::shared_ptr<Template> {
        if (error) *error = why;
        return nullptr;
    };
    if (j.is_discarded() || !j.is_object() || !j.contains("root")) return fail("not a template");
    Builder builder;
    // Copied here because the name is moved into the template below.
    builder._name = name;
    SceneObject* root = nullptr;
    auto result = std::make_shared<Template>(std::move(name));
    const bool built = builder.Build(j["root"], nullptr, 0, root);
    result->_root = root;  // the template destroys a half-built tree too
    if (!built) return fail(builder._error);
    // If object 1 has a field {"ref": 2} and object 2 is its child, Build queues the field before
    // id 2 exists; by now the id is registered and the look-up succeeds.
    builder.SetFields();
    result->_objectCount = builder._count;
    return result;
}

std::shared_ptr<Template> Template::Read(const AssetFiles& files, const std::string& path) {
    std::optional<Bytes> bytes = files.Read(path + ".prefab");
    // When nothing could be read the result is null without a log entry; text that was read but
    // does not parse is logged with its reason.
    if (!bytes) return nullptr;
    std::string error;
    auto t = Parse(AssetNameOf(path), *bytes, &error);
    if (!t) Log::Error("Resources: cannot read " + path + ".prefab from " + files.Describe() + ": " + error);
    return t;
}

}  // namespace engine
