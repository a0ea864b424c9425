#pragma once
// A light beam: a cone mesh from a top radius to a bottom radius along the object's -z, its
// shape read from a settings asset by path. The mesh goes to the object's mesh filter (made
// when missing) and is built again whenever a shape value is set.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/SettingsAsset.h"

namespace engine {
class Mesh;
}

class LightbeamSettings : public engine::SettingsAsset<LightbeamSettings> {
public:
    float RadiusTop = 1;
    float RadiusBottom = 5;
    float Length = 10;
    int Subdivisions = 25;
    int SubdivisionsHeight = 6;

    static auto JsonFields() {
        using C = LightbeamSettings;
        return std::make_tuple(engine::JsonField("RadiusTop", &C::RadiusTop), engine::JsonField("RadiusBottom", &C::RadiusBottom),
                               engine::JsonField("Length", &C::Length), engine::JsonField("Subdivisions", &C::Subdivisions),
                               engine::JsonField("SubdivisionsHeight", &C::SubdivisionsHeight));
    }
};

class Lightbeam : public engine::Script {
public:
    bool IsModifyingMesh = false;
    // Resource path of the material the beam is drawn with; empty keeps the renderer's own.
    std::string DefaultMaterial;
    // Resource path of the LightbeamSettings asset; empty or missing gives the default shape.
    std::string Settings;

    float RadiusTop() const { return _settings->RadiusTop; }
    void SetRadiusTop(float v);
    float RadiusBottom() const { return _settings->RadiusBottom; }
    void SetRadiusBottom(float v);
    float Length() const { return _settings->Length; }
    void SetLength(float v);
    int Subdivisions() const { return _settings->Subdivisions; }
    void SetSubdivisions(int v);
    int SubdivisionsHeight() const { return _settings->SubdivisionsHeight; }
    void SetSubdivisionsHeight(int v);

    // Builds the cone: (Subdivisions + 1) x (SubdivisionsHeight + 1) vertices, normals, bounds
    // and tangents. A count below 1 is logged and counts as 1.
    void GenerateBeam();
    const std::shared_ptr<engine::Mesh>& BeamMesh() const { return _mesh; }

    static void Fields(engine::FieldTable<Lightbeam>& t) {
        t.Field("IsModifyingMesh", &Lightbeam::IsModifyingMesh)
            .Field("DefaultMaterial", &Lightbeam::DefaultMaterial)
            .Field("Settings", &Lightbeam::Settings);
    }

protected:
    void Awake() override;

private:
    std::shared_ptr<LightbeamSettings> _settings = std::make_shared<LightbeamSettings>();
    std::shared_ptr<engine::Mesh> _mesh;
};
ENGINE_COMPONENT(Lightbeam);
