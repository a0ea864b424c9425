/*
 * Holds the shader registry, the reading of shader and material descriptions from JSON, and the
 * lookup of material values by name. Shader::Find fills the registry with the built-ins on first
 * use, and Shader::Read adds or replaces entries. Material::Read resolves its shader through Find,
 * so a shader loaded from a file must be read before the materials that name it. The registry is
 * shared and guarded by a mutex.
 */
#include "engine/Material.h"

#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {
namespace {

// The mutex guards the map. Shaders are handed out as shared pointers, so one that is replaced or
// cleared here lives on while a material holds it.
struct ShaderRegistry {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Shader>> byName;
};

ShaderRegistry& Shaders() {
    static ShaderRegistry r;
    return r;
}

// The caller must hold the registry lock. The property lists matter to Material::HasProperty,
// which reports a declared name as present even when the material has set no value for it.
void AddBuiltIns(ShaderRegistry& r) {
    // A model's rim glow, added over its own look while it fades.
    r.byName.emplace("Custom/Model/RimGlow_Additive",
                     std::make_shared<Shader>("Custom/Model/RimGlow_Additive", std::vector<std::string>{"_Color", "_Alpha"}));
    const std::vector<std::string> common{"_MainTex", "_Color"};
    for (const char* name : {"UI/Default", "UI/Grey", "Sprites/Default", "Standard", "Unlit/Texture", "Unlit/Color",
                             "Unlit/Transparent", "Unlit/Outline", "Particles/Standard Unlit"})
        r.byName.emplace(name, std::make_shared<Shader>(name, common));
    r.byName.emplace("Camera/Gaussian Blur", std::make_shared<Shader>("Camera/Gaussian Blur", std::vector<std::string>{"_MainTex", "_DownSampleValue"}));
    r.byName.emplace("Custom/Camera/Fade", std::make_shared<Shader>("Custom/Camera/Fade", std::vector<std::string>{"_MainTex", "_Fade"}));
    r.byName.emplace("Custom/Camera/MotionBlur",
                     std::make_shared<Shader>("Custom/Camera/MotionBlur",
                                              std::vector<std::string>{"_MainTex", "IterationNumber", "Intensity", "OffsetX", "OffsetY",
                                                                       "QuYu", "QuYuIntensity", "_ScreenResolution"}));
}

}  // namespace

// A name that was never set reads as the zero vector and is not added to the map.
Vector4 Material::GetVector(const std::string& name) const {
    auto it = _vectors.find(name);
    return it == _vectors.end() ? Vector4{0, 0, 0, 0} : it->second;
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = _textureOffsets.find(name);
    return it == _textureOffsets.end() ? Vector2{0, 0} : it->second;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    ShaderRegistry& r = Shaders();
    std::lock_guard lock(r.mutex);
    // An empty map is the sign that the built-ins are not in yet, so they also return after
    // ResetForTests.
    if (r.byName.empty()) AddBuiltIns(r);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

void Shader::ResetForTests() {
    ShaderRegistry& r = Shaders();
    std::lock_guard lock(r.mutex);
    r.byName.clear();
}

// A missing file gives null without a message, while a file that cannot be understood is logged
// and gives null. A description needs a "name" string; "properties" may be absent, but if present
// must be an array of strings.
std::shared_ptr<Shader> Shader::Read(const AssetFiles& files, const std::string& path) {
    std::optional<Bytes> bytes = files.Read(path + ".shader");
    if (!bytes) return nullptr;
    // With exceptions turned off, bad JSON yields a discarded value, which fails the is_object
    // test below.
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    std::vector<std::string> properties;
    bool ok = j.is_object() && j.contains("name") && j["name"].is_string();
    if (ok && j.contains("properties")) {
        ok = j["properties"].is_array();
        // Stops at the first entry that is not a string, and the whole shader is then refused.
        for (std::size_t i = 0; ok && i < j["properties"].size(); ++i) {
            ok = j["properties"][i].is_string();
            if (ok) properties.push_back(j["properties"][i].get<std::string>());
        }
    }
    if (!ok) {
        Log::Error("Resources: cannot read " + path + ".shader from " + files.Describe() + ": not a shader description");
        return nullptr;
    }
    auto shader = std::make_shared<Shader>(j["name"].get<std::string>(), std::move(properties));
    Find(shader->Name());  // the built-ins first, so a loaded shader never hides behind them later
    ShaderRegistry& r = Shaders();
    // Locked only after Find has returned, because Find takes the same mutex and it is not
    // recursive.
    std::lock_guard lock(r.mutex);
    // Replaces a shader of the same name, built-in or loaded. Later lookups get the new one, while
    // materials made earlier keep the shader they hold.
    r.byName[shader->Name()] = shader;
    return shader;
}

// The value maps are copied, so a change to the copy leaves the original alone; the shader and the
// textures themselves are shared.
Material::Material(const Material& other)
    : Asset(other.Name()), renderQueue(other.renderQueue), _shader(other._shader), _floats(other._floats), _colors(other._colors),
      _vectors(other._vectors), _textures(other._textures), _textureOffsets(other._textureOffsets), _keywords(other._keywords) {}

// Values set on the material count even if its shader does not declare them. Without a shader they
// are all that counts, and a texture offset alone does not make a property present.
bool Material::HasProperty(const std::string& name) const {
    if (_floats.count(name) || _colors.count(name) || _vectors.count(name) || _textures.count(name)) return true;
    if (!_shader) return false;
    for (const std::string& p : _shader->Properties())
        if (p == name) return true;
    return false;
}

float Material::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

// An unset colour reads as white, which leaves a texture unchanged when multiplied with it.
Color Material::GetColor(const std::string& name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? Color::white() : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

// A missing file gives null silently and a malformed one gives null with an error. An unknown
// shader or a missing texture only logs a warning, and the material is still returned.
std::shared_ptr<Material> Material::Read(const AssetFiles& files, const std::string& path) {
    const std::string file = path + ".mat";
    std::optional<Bytes> bytes = files.Read(file);
    if (!bytes) return nullptr;
    // Logs the reason and returns a null of the function's own type, so each failure can be a
    // single return statement.
    auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
        Log::Error("Resources: cannot read " + file + " from " + files.Describe() + ": " + why);
        return nullptr;
    };
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("shader") || !j["shader"].is_string())
        return fail("not a material description");
    std::string shaderName = j["shader"].get<std::string>();
    auto shader = Shader::Find(shaderName);
    if (!shader) Log::Warning("Resources: material " + path + " names the unknown shader " + shaderName);
    auto m = std::make_shared<Material>(AssetNameOf(path), shader);
    // The typed reads below throw when a value has the wrong type; the handler turns that into an
    // ordinary failure and the half-filled material is dropped.
    try {
        // Each section is optional, and an absent one reads as an empty object whose loop does
        // nothing.
        const nlohmann::json floats = j.value("floats", nlohmann::json::object());
        const nlohmann::json colors = j.value("colors", nlohmann::json::object());
        const nlohmann::json textures = j.value("textures", nlohmann::json::object());
        for (auto& [k, v] : floats.items()) m->SetFloat(k, v.get<float>());
        for (auto& [k, v] : colors.items()) {
            // The size is checked before the elements are indexed. Three numbers such as 1, 0.5, 0
            // get an alpha of 1; a fourth number sets the alpha.
            if (!v.is_array() || v.size() < 3 || v.size() > 4) return fail("colour " + k + " is not 3 or 4 numbers");
            m->SetColor(k, Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f));
        }
        for (auto& [k, v] : textures.items()) {
            std::string texturePath = v.get<std::string>();
            // Textures are fetched through the same asset files object that supplied the material.
            auto texture = files.Dependency<Texture2D>(texturePath);
            if (!texture) Log::Warning("Resources: material " + path + " misses its texture " + texturePath);
            m->SetTexture(k, texture);
        }
        for (const auto& k : j.value("keywords", nlohmann::json::array())) m->EnableKeyword(k.get<std::string>());
        // The material's current queue is the default, so a description without this key leaves it
        // as constructed.
        m->renderQueue = j.value("renderQueue", m->renderQueue);
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    return m;
}

}  // namespace engine
