#pragma once
// Shaders by name and materials as property bags. Headless there is no GPU program: a shader
// is its name and the properties it declares. The built-in shaders are always found; a
// ".shader" asset ({"name": "UI/Flow", "properties": ["_MainTex", "_Speed"]}) adds one when it
// is loaded. A material asset (".mat") names its shader and sets properties:
//     {"shader": "UI/Default", "floats": {"_Amount": 0.5}, "colors": {"_Color": [1, 1, 1, 1]},
//      "textures": {"_MainTex": "UI/Textures/Face"}, "keywords": ["GREY_ON"], "renderQueue": 2000}
// textures by resource path, read from the same place as the material.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/Texture.h"
#include "engine/Vector.h"

namespace engine {

class Shader : public Asset {
public:
    Shader(std::string name, std::vector<std::string> properties)
        : Asset(std::move(name)), _properties(std::move(properties)) {}
    const std::vector<std::string>& Properties() const { return _properties; }

    // The shader of that name; null when none is known.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static std::shared_ptr<Shader> Read(const AssetFiles& files, const std::string& path);
    // Test-only: back to the built-in shaders.
    static void ResetForTests();

private:
    std::vector<std::string> _properties;
};

class Material : public Asset {
public:
    Material(std::string name, std::shared_ptr<Shader> shader) : Asset(std::move(name)), _shader(std::move(shader)) {}
    // A per-renderer instance: every property comes along, the identity is new.
    Material(const Material& other);

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }
    // Where it draws among a camera's materials: lower first; from 2500 on after the solid ones,
    // the farthest first (".mat": "renderQueue").
    int renderQueue = 2000;

    bool HasProperty(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color value) { _colors[name] = value; }
    // Four floats; zero until set.
    Vector4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, Vector4 value) { _vectors[name] = value; }
    const std::map<std::string, float>& Floats() const { return _floats; }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { _textures[name] = std::move(texture); }
    // The offset of a texture property's coordinates (scrolling sweeps); zero until set.
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 offset) { _textureOffsets[name] = offset; }
    void EnableKeyword(const std::string& k) { _keywords.insert(k); }
    void DisableKeyword(const std::string& k) { _keywords.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return _keywords.count(k) != 0; }

    static std::shared_ptr<Material> Read(const AssetFiles& files, const std::string& path);

private:
    std::shared_ptr<Shader> _shader;
    std::map<std::string, float> _floats;
    std::map<std::string, Color> _colors;
    std::map<std::string, Vector4> _vectors;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
    std::map<std::string, Vector2> _textureOffsets;
    std::set<std::string> _keywords;
};

}  // namespace engine
