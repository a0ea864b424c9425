#pragma once
// Draws the engine's scene state with OpenGL 3.3 core, reading it only: every enabled camera
// by depth into its viewport (cleared by its flags, showing the layers of its culling mask),
// then the root UI canvases by sorting layer and order, their graphics in hierarchy order.
// 3D: mesh renderers draw their meshes; a plain renderer draws the engine's bevelled unit box
// shaped by its transform; a renderer without a material draws nothing. The material gives the
// colour (_Color) and texture (_MainTex) and, by its shader, the look: "Standard" is lit by one
// light from above, "Unlit/Outline" shows only the far side of its mesh (a hull around a body:
// the outline), see-through materials ("Unlit/Transparent", sprites, particles, a _Color with
// alpha under 1) draw after the solid ones, farthest first, their near side only. Particle
// systems then draw their particles as quads facing the camera, one batch a system, adding
// their light (or blending by alpha when their material's shader is not additive).
// UI: each graphic's mesh (images simple, sliced, tiled or filled) in its vertex colours times
// the state tint and the canvas groups' alpha, clipped by masks as a scissor; texts draw their
// glyphs, drawn by FreeType onto the shared pages (bitmap fonts from their texture).
// Cameras that carry enabled image effects: the drawn frame is read back, passed through them
// on the CPU and drawn back over the game area (engine/Graphics.h).
// A camera with a target texture draws into that render texture first (its rect over the
// texture), and raw images showing the texture sample what it drew.
// Vertices are transformed on the CPU and gathered into batches, one draw call per run of the
// same texture, depth mode and scissor; textures up to 256 pixels and glyphs share atlas pages,
// so that a board of tiles with different faces is one run and labels batch with their buttons.
// A frame is drawn into a picture of the drawable's size and copied onto the drawable. Its
// drawing is gathered first and sent to OpenGL only when it differs from the frame the picture
// holds (or a texture changed): a screen at rest costs the gathering and the copy. When the same
// commands only moved vertices (a tile in flight), only the box around the changed triangles, old
// and new, is cleared and drawn again: every pixel outside it is covered by the same triangles as
// before. Needs a current OpenGL 3.3 core context.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Vector.h"
#include "engine/render/GuiRenderer.h"

namespace engine {

class Camera;
class WindowHost;
class Mesh;
class Renderer;
class Font;
class Canvas;
class SceneObject;
class RectTransform;
class Text;
struct TextGlyph;
class Texture2D;
class RenderTexture;
class ParticleSystem;

class GlRenderer {
public:
    struct FrameStats {
        int drawCalls = 0;
        int triangles = 0;
        // False when the frame was the kept picture's again and nothing was drawn.
        bool drawn = false;
        // The picture was copied onto the drawable and wants showing; false when the drawable
        // shows it already (nothing changed since the last frame shown).
        bool copied = false;
        // The share of the picture's pixels drawn anew: where only vertices moved, the frame is
        // drawn again inside the box around what changed, over the kept picture.
        float redrawn = 0;
        // Copied in part: only `part` (pixels from the drawable's lower-left corner) changed on a
        // window that showed the frame before, and only it needs showing.
        bool copiedInPart = false;
        Rect part;
    };

    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Compiles the program and makes the buffers; false after a logged line.
    bool Initialize();
    // One frame into a drawable of that size: black bars, then the scene into the game area
    // (pixels from the drawable's lower-left corner; the engine's screen has its size), then the
    // developer GUI over it.
    void Render(int drawableWidth, int drawableHeight, Rect gameArea);
    FrameStats LastFrame() const { return _last; }
    // The drawable no longer shows the last frame (the window was uncovered, shown or resized):
    // the next frame is copied onto it again.
    void ShowAgain() { _onDrawable = false; }
    // The window can show a part of the drawable (WindowHost::CanPresentPart): a frame drawn in
    // part is then copied onto the drawable in part too.
    void SetShowsInPart(bool can) { _showsInPart = can; }
    // The frame's pixels as drawn (rows bottom-up).
    std::shared_ptr<Texture2D> ReadPixels(int width, int height) const;
    // A rectangle of them (the game area, say), in pixels from the lower-left corner.
    std::shared_ptr<Texture2D> ReadPixels(Rect area) const;
    // The scene drawn now and the game area read back through the cameras' image effects: the
    // frame the game asks for (ScreenCapture's reader in the window).
    std::shared_ptr<const Texture2D> CaptureFrame(int drawableWidth, int drawableHeight, Rect gameArea);

    using Matrix = std::array<float, 16>;  // column-major

private:
    void DrawScene(int drawableWidth, int drawableHeight, Rect gameArea);
    void Gather(const std::vector<Camera*>& cameras, int drawableWidth, int drawableHeight, Rect gameArea);
    void DrawScreenEffects(Rect gameArea);

    // Pixels of the frame's picture, [x0, x1) by [y0, y1).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        bool operator==(const PixelBox&) const = default;
        PixelBox Meet(const PixelBox& o) const;
        PixelBox Join(const PixelBox& o) const;
    };
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
        bool operator==(const Vertex&) const = default;
    };
    struct BatchKey {
        unsigned texture = 0;
        bool depth = false;
        bool depthWrite = true;
        bool scissored = false;
        bool additive = false;  // particles that add their light
        bool replace = false;   // covers what is under it (no blending)
        int sx = 0, sy = 0, sw = 0, sh = 0;
        bool operator==(const BatchKey&) const = default;
    };
    // One step of a frame's drawing as gathered; `Execute` sends them to OpenGL.
    struct Command {
        enum class Kind { Target, Viewport, Clear, ViewProjection, Draw };
        Kind kind = Kind::Draw;
        unsigned framebuffer = 0;       // Target: a render texture's, 0 the frame's picture
        int x = 0, y = 0, w = 0, h = 0;  // Viewport, and the rectangle a Clear clears
        unsigned clearBits = 0;
        Color clearColor{0, 0, 0, 1};
        Matrix matrix{};
        BatchKey key;
        std::size_t first = 0, count = 0;  // Draw: vertices of the frame
        bool operator==(const Command&) const = default;
    };
    // Where a texture's pixels are: its own OpenGL texture, or a place on a shared page.
    struct TextureRef {
        unsigned id = 0;
        Vector2 offset{0, 0}, scale{1, 1};
        // Every texel it samples is opaque (the white block, an own texture without alpha):
        // drawn in opaque colours it needs no blending.
        bool opaque = false;
        Vector2 Map(Vector2 uv) const { return {offset.x + uv.x * scale.x, offset.y + uv.y * scale.y}; }
    };
    struct CachedTexture {
        std::weak_ptr<Texture2D> owner;
        TextureRef ref;
        bool own = false;
        int version = 0;  // the texture's Apply count when uploaded
        // Packed: its page, and its place there with the border.
        std::size_t page = 0;
        int x = 0, y = 0;
    };
    struct Page {
        unsigned id = 0;
        int height = 0;  // as wide as PageSize
        int x = 0, y = 0, shelf = 0;
        bool dirty = false;  // mipmaps to make before it is drawn from
    };
    // Textures up to this size share pages, so the faces and small sprites batch together. A page
    // starts low and doubles its height when full, up to a square: a screen of a few labels does
    // not hold a large page in the driver.
    static constexpr int FirstPageHeight = 256, PageSize = 1024, PackedLimit = 256, PackPadding = 2;

    // A render texture's framebuffer, made at its size on first use.
    struct Target {
        std::weak_ptr<RenderTexture> owner;
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };

    // `pixels`: the camera's viewport in pixels of what is drawn into.
    void DrawCamera(const Camera& camera, Rect pixels, float aspect);
    void DrawParticles(const Camera& camera, std::vector<const ParticleSystem*>& systems, BatchKey key);
    const Target* TargetOf(const std::shared_ptr<RenderTexture>& texture);
    void ForgetDeadTargets();
    void DrawCanvas(const Canvas& canvas, Rect gameArea);
    void DrawUiTree(const SceneObject* object, const Canvas& canvas, const Matrix& viewProjection, Rect viewport,
                    bool top);
    const TextureRef* GlyphOf(const std::shared_ptr<Font>& font, const TextGlyph& glyph);
    void ForgetDeadFonts();
    void DrawText(Text& text, const RectTransform& rect, BatchKey key, Color tint);
    // `box`: where the vertices lie in the picture, when known.
    void Add(const BatchKey& key, const Vertex* vertices, std::size_t count, const PixelBox* box = nullptr);
    void SetViewProjection(const Matrix& m);
    void SetViewport(int x, int y, int width, int height);
    void Clear(unsigned bits, Color color, int x, int y, int width, int height);
    void BindTarget(unsigned framebuffer);
    void Flush();
    // Where the gathered frame differs from the shown one, when it has the same commands and only
    // vertices moved; nullopt when it must be drawn whole.
    std::optional<PixelBox> ChangedPixels();
    // Sends the commands gathered since the last call to OpenGL, into the frame's picture; with
    // `only`, inside that box alone.
    void Execute(const PixelBox* only = nullptr);
    void Send(const std::vector<Command>& commands, std::size_t from, const std::vector<Vertex>& vertices,
              const PixelBox* only);
    // A triangle's box in the picture: its corners projected into the viewport, a pixel wider on
    // each side for the rasteriser's rounding, inside the scissor; a corner behind the eye makes it
    // the scissor's.
    static PixelBox TriangleBox(const Vertex* v, const Matrix& viewProjection, const PixelBox& viewport,
                                const PixelBox& scissor);
    template <class F>
    static void WithPlaces(const std::vector<Command>& commands, std::size_t from, F&& visit);
    void MakePicture(int width, int height);
    TextureRef TextureOf(const std::shared_ptr<Texture2D>& texture);
    // The pixels on a page; `page` and (x, y) where they lie with their border.
    TextureRef Pack(int width, int height, const Color32* pixels, std::size_t& page, int& x, int& y);
    void AddPage();
    void Grow(Page& page);
    void WritePacked(Page& page, int x, int y, int width, int height, const Color32* pixels);
    void ForgetDeadTextures();

    unsigned _program = 0, _vao = 0, _vbo = 0;
    std::vector<Page> _pages;
    TextureRef _whiteRef;
    int _viewProjectionLocation = -1;
    // The frame being gathered, and the one the picture holds.
    std::vector<Command> _commands, _shownCommands;
    std::vector<Vertex> _vertices, _shownVertices, _scratch;
    // A frame drawn in part: its commands and the triangles that reach into the changed box.
    std::vector<Command> _partCommands;
    std::vector<Vertex> _partVertices;
    std::vector<char> _wasMoved, _nowMoved;  // the triangles of a run that left their place
    std::size_t _batchStart = 0, _executed = 0;
    // The frame's picture (its colour a renderbuffer); `_pictureValid` while it holds exactly the
    // shown commands' drawing.
    Target _picture;
    bool _pictureValid = false;
    // The drawable shows the picture as it is (and a swap would show a stale buffer).
    bool _onDrawable = false;
    bool _showsInPart = false;
    // The box drawn anew this frame, when the frame was drawn in part.
    std::optional<PixelBox> _drawnBox;
    // A texture or target was made or changed this frame: the shown drawing is not the same.
    bool _uploaded = false;
    bool _grew = false;  // a page grew: what was gathered before points at its old place
    std::vector<Vector3> _placed;  // a mesh's vertices in the world, one renderer at a time
    // A renderer's pass as a camera drew it last, with everything its triangles follow from.
    struct KeptPass {
        const Mesh* mesh = nullptr;
        std::uint64_t meshHash = 0;
        Matrix world{};
        Vector3 eye{0, 0, 0};
        Color tint{0, 0, 0, 0};
        int look = -1;
        bool closed = false, opaqueColours = false;
        Vector2 uvOffset{0, 0}, uvScale{0, 0};
        std::vector<Vertex> vertices;
        std::uint64_t frame = 0;  // the last gathering that drew it
        // Its box in the picture under that projection and viewport.
        bool boxed = false;
        Matrix boxMatrix{};
        PixelBox boxViewport, box;
    };
    struct Drawn;
    // A pass's triangles in the world into `_scratch`; `_scratchOpaque` when all its colours are.
    void Place(const Drawn& d, const Matrix& world, Vector3 eye, Color tint, const TextureRef& texture, bool closed);
    bool _scratchOpaque = false;
    // The vertices of the frame by what added them, and where they lie when that is known.
    struct Span {
        std::size_t first = 0, count = 0;
        PixelBox box;
        bool boxed = false;
    };
    std::vector<Span> _spans;
    std::map<std::tuple<const Renderer*, std::size_t, const Camera*>, KeptPass> _keptPasses;
    std::uint64_t _gathered = 0;
    // A mesh's contents hashed once a gathering (meshes may be edited in place).
    std::map<const Mesh*, std::uint64_t> _meshHashes;
    std::uint64_t HashOf(const Mesh& mesh);
    BatchKey _key;
    FrameStats _frame, _last;
    GuiRenderer _gui;
    // The frame the cameras' effects made, kept until the next so its texture stays valid.
    std::shared_ptr<Texture2D> _effectFrame;
    std::map<const Texture2D*, CachedTexture> _textures;
    std::map<const RenderTexture*, Target> _targets;
    // The outline fonts' glyphs, drawn by FreeType onto the shared pages as texts ask for them
    // (nullopt: nothing to draw).
    using GlyphKey = std::tuple<const Font*, char32_t, int, bool>;
    std::map<GlyphKey, std::optional<TextureRef>> _glyphs;
    std::map<const Font*, std::weak_ptr<Font>> _fonts;
};

// One frame of the window: drawn, and shown when it differs from what the window shows.
void DrawAndShow(WindowHost& window, GlRenderer& renderer);
// Shows a frame the renderer drew: not at all, in part or whole, as it was copied.
void Show(WindowHost& window, const GlRenderer::FrameStats& frame);

// The camera's world-to-clip matrix for its viewport (for a viewport of that aspect, when given).
GlRenderer::Matrix ViewProjectionOf(const Camera& camera, float aspect = 0);

}  // namespace engine
