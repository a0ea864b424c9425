#pragma once
// Mesh effects that draw the graphic again behind itself in the effect colour: a shadow once,
// moved by the effect distance; an outline four times, moved diagonally by it. The copies come
// first in the mesh (drawn below), the graphic's own quads last, so a text with an outline
// has five quads a character.
#include "engine/Graphic.h"
#include "engine/Vector.h"

namespace engine {

class Shadow : public BaseMeshEffect {
public:
    Color EffectColor() const { return _effectColor; }
    void SetEffectColor(Color c);
    Vector2 EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(Vector2 d);
    // The copies take the vertex alpha times the effect alpha (true) or the effect alpha alone.
    bool UseGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool use);

    void ModifyMesh(VertexHelper& vh) override;
    void CopyFrom(const Shadow& original, const class CloneMap& map);

protected:
    // Prepends copies of the mesh moved by each offset.
    void AddCopies(VertexHelper& vh, const Vector2* offsets, int count) const;

private:
    Color _effectColor{0, 0, 0, 0.5f};
    Vector2 _effectDistance{1, -1};
    bool _useGraphicAlpha = true;
};

class Outline : public Shadow {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
