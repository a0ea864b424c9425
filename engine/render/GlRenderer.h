#pragma once
// Draws the engine's scene state with OpenGL 3.3 core, reading it only: every enabled camera
// by depth into its viewport (cleared by its flags, showing the layers of its culling mask),
// the mesh renderers' meshes in their materials' colour (_Color) and texture (_MainTex), then
// the root UI canvases by sorting layer and order, their graphics in hierarchy order with
// sprites, colours, state tints, canvas-group alpha and mask clipping by scissor. Vertices are
// transformed on the CPU and gathered into batches, one draw call per run of the same texture,
// depth mode and scissor. Needs a current OpenGL 3.3 core context.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

namespace engine {

class Camera;
class Canvas;
class SceneObject;
class Texture2D;

class GlRenderer {
public:
    struct FrameStats {
        int drawCalls = 0;
        int triangles = 0;
    };

    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Compiles the program and makes the buffers; false after a logged line.
    bool Initialize();
    // One frame into a drawable of that size: black bars, then the scene into the game area
    // (pixels from the drawable's lower-left corner; the engine's screen has its size).
    void Render(int drawableWidth, int drawableHeight, Rect gameArea);
    FrameStats LastFrame() const { return _last; }
    // The drawable's pixels as drawn (rows bottom-up), before it is presented.
    std::shared_ptr<Texture2D> ReadPixels(int width, int height) const;

    using Matrix = std::array<float, 16>;  // column-major

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct BatchKey {
        unsigned texture = 0;
        bool depth = false;
        bool scissored = false;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        bool operator==(const BatchKey&) const = default;
    };
    struct CachedTexture {
        std::weak_ptr<Texture2D> owner;
        unsigned id = 0;
    };

    void DrawCamera(const Camera& camera, Rect gameArea);
    void DrawCanvas(const Canvas& canvas, Rect gameArea);
    void DrawUiTree(const SceneObject* object, const Canvas& canvas, const Matrix& viewProjection, Rect viewport,
                    bool top);
    void Add(const BatchKey& key, const Vertex* vertices, std::size_t count);
    void SetViewProjection(const Matrix& m);
    void Flush();
    unsigned TextureOf(const std::shared_ptr<Texture2D>& texture);
    void ForgetDeadTextures();

    unsigned _program = 0, _vao = 0, _vbo = 0, _white = 0;
    int _viewProjectionLocation = -1;
    std::vector<Vertex> _vertices, _scratch;
    BatchKey _key;
    FrameStats _frame, _last;
    std::map<const Texture2D*, CachedTexture> _textures;
};

// The camera's world-to-clip matrix for its viewport.
GlRenderer::Matrix ViewProjectionOf(const Camera& camera);

}  // namespace engine
