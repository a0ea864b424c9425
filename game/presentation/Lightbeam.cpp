/*
 * Turns five shape values into an open cone mesh and hands it to the object's mesh filter. Awake
 * fills the values from the asset and builds once; each setter stores one value and builds again
 * in full, so five changes in a row cost five builds. Every build makes a new mesh instead of
 * editing the last one.
 */
#include "game/presentation/Lightbeam.h"

#include <cmath>
#include <numbers>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "game/frame/log/LogManager.h"

void Lightbeam::Awake() {
    if (!Settings.empty()) {
        if (auto loaded = engine::Resources::Load<LightbeamSettings>(Settings)) {
            // A copy: setting a shape value changes this beam only.
            _settings = std::make_shared<LightbeamSettings>();
            // Copied field by field: a field added to LightbeamSettings needs a line here too, or
            // the asset's value for it is ignored.
            _settings->RadiusTop = loaded->RadiusTop;
            _settings->RadiusBottom = loaded->RadiusBottom;
            _settings->Length = loaded->Length;
            _settings->Subdivisions = loaded->Subdivisions;
            _settings->SubdivisionsHeight = loaded->SubdivisionsHeight;
        } else {
            LogManager::LogError("Lightbeam: no settings at ", Settings);
        }
    }
    GenerateBeam();
}

void Lightbeam::SetRadiusTop(float v) {
    _settings->RadiusTop = v;
    GenerateBeam();
}
void Lightbeam::SetRadiusBottom(float v) {
    _settings->RadiusBottom = v;
    GenerateBeam();
}
void Lightbeam::SetLength(float v) {
    _settings->Length = v;
    GenerateBeam();
}
void Lightbeam::SetSubdivisions(int v) {
    _settings->Subdivisions = v;
    GenerateBeam();
}
void Lightbeam::SetSubdivisionsHeight(int v) {
    _settings->SubdivisionsHeight = v;
    GenerateBeam();
}

void Lightbeam::GenerateBeam() {
    // The cone divides by both counts: zero would give vertices of NaN.
    int around = _settings->Subdivisions, along = _settings->SubdivisionsHeight;
    // Only the local counts are raised; the stored setting keeps its value, so the getter still
    // returns it and each rebuild logs again.
    if (around < 1) {
        LogManager::LogError("Lightbeam: Subdivisions ", around, " counts as 1");
        around = 1;
    }
    if (along < 1) {
        LogManager::LogError("Lightbeam: SubdivisionsHeight ", along, " counts as 1");
        along = 1;
    }
    auto mesh = std::make_shared<engine::Mesh>("Lightbeam");
    const float top = _settings->RadiusTop, bottom = _settings->RadiusBottom, length = _settings->Length;
    for (int j = 0; j <= along; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(along);
        // With the default shape, j = 3 of 6 gives v = 0.5, so radius 3 at z = -5.
        const float radius = top + (bottom - top) * v;
        // The inclusive bound repeats the ring's first position at u = 1, so the texture closes
        // without running backwards across the last strip.
        for (int i = 0; i <= around; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(around);
            const float angle = 2 * std::numbers::pi_v<float> * u;
            mesh->vertices.push_back({std::cos(angle) * radius, std::sin(angle) * radius, -length * v});
            mesh->uv.push_back({u, 1 - v});
        }
    }
    const int row = around + 1;
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < around; ++i) {
            // With 25 around, row is 26: j = 1, i = 0 gives a = 26, b = 27, c = 52, d = 53, two
            // triangles sharing edge b-c.
            const int a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            for (int k : {a, c, b, b, c, d}) mesh->triangles.push_back(k);
        }
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->RecalculateTangents();
    _mesh = mesh;
    engine::SceneObject* go = GetSceneObject();
    auto* filter = go->GetComponent<engine::MeshFilter>();
    if (!filter) filter = go->AddComponent<engine::MeshFilter>();
    filter->sharedMesh = mesh;
    if (!DefaultMaterial.empty()) {
        auto* renderer = go->GetComponent<engine::MeshRenderer>();
        if (!renderer) renderer = go->AddComponent<engine::MeshRenderer>();
        if (auto material = engine::Resources::Load<engine::Material>(DefaultMaterial)) renderer->SetSharedMaterial(material);
        else LogManager::LogError("Lightbeam: no material at ", DefaultMaterial);
    }
}
