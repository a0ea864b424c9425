#pragma once
// Materials as property bags: floats, colours, textures and shader keywords by name. A copy
// (the per-renderer instance) takes every property along. Headless a material only keeps its
// state; the window renderer reads it.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Color.h"
#include "engine/Object.h"

namespace engine {

class Shader;
class Texture;

class Material : public Object {
public:
    Material(std::string name, std::shared_ptr<Shader> shader) : Object(std::move(name)), _shader(std::move(shader)) {}
    Material(const Material& other);

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }

    bool HasProperty(const std::string& name) const;
    // A float never set reads 0, a colour white, a texture null.
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color value) { _colors[name] = value; }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { _textures[name] = std::move(texture); }
    void EnableKeyword(const std::string& k) { _keywords.insert(k); }
    void DisableKeyword(const std::string& k) { _keywords.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return _keywords.count(k) != 0; }

private:
    std::shared_ptr<Shader> _shader;
    std::map<std::string, float> _floats;
    std::map<std::string, Color> _colors;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
    std::set<std::string> _keywords;
};

}  // namespace engine
