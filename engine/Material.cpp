#include "engine/Material.h"

namespace engine {

Material::Material(const Material& other)
    : Object(other.Name()), _shader(other._shader), _floats(other._floats), _colors(other._colors),
      _textures(other._textures), _keywords(other._keywords) {}

bool Material::HasProperty(const std::string& name) const {
    return _floats.count(name) || _colors.count(name) || _textures.count(name);
}

float Material::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? Color::white() : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

}  // namespace engine
