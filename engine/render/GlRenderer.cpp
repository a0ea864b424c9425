#include "engine/render/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "engine/RenderTextureContents.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Font.h"
#include "engine/Image.h"
#include "engine/ImageEffect.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/VertexHelper.h"
#include "engine/Log.h"
#include "engine/Mask.h"
#include "engine/Material.h"
#include "engine/Mathf.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ScreenCapture.h"
#include "engine/SortingLayer.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/window/WindowHost.h"

namespace engine {
namespace {

const char* const VertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* const FragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

using Matrix = GlRenderer::Matrix;

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
            m[c * 4 + r] = s;
        }
    return m;
}

Vector4 Apply(const Matrix& m, Vector3 p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14], m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]};
}

// A transform's place, turn and size as one matrix, and its whole chain of parents folded in: one
// matrix product per vertex instead of a turn and a scale per vertex and ancestor.
Matrix LocalMatrix(const Transform& t) {
    const Quaternion q = t.LocalRotation();
    const Vector3 s = t.LocalScale(), p = t.LocalPosition();
    const Vector3 axes[3] = {q * Vector3{s.x, 0, 0}, q * Vector3{0, s.y, 0}, q * Vector3{0, 0, s.z}};
    Matrix m{};
    for (int c = 0; c < 3; ++c) {
        m[c * 4 + 0] = axes[c].x;
        m[c * 4 + 1] = axes[c].y;
        m[c * 4 + 2] = axes[c].z;
    }
    m[12] = p.x;
    m[13] = p.y;
    m[14] = p.z;
    m[15] = 1;
    return m;
}

Matrix LocalToWorld(const Transform& t) {
    Matrix m = LocalMatrix(t);
    for (const Transform* parent = t.Parent(); parent; parent = parent->Parent()) m = Multiply(LocalMatrix(*parent), m);
    return m;
}

Vector3 ApplyPoint(const Matrix& m, Vector3 p) {
    const Vector4 v = Apply(m, p);
    return {v.x, v.y, v.z};
}

// Pixels of the drawable to clip space over a viewport.
Matrix PixelOrtho(float width, float height) {
    Matrix m{};
    m[0] = width > 0 ? 2 / width : 0;
    m[5] = height > 0 ? 2 / height : 0;
    m[10] = -1;
    m[12] = -1;
    m[13] = -1;
    m[15] = 1;
    return m;
}

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("render: the shader does not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Sorting layer first, then order; equal keys keep the order they were found in.
template <class T>
void SortBySorting(std::vector<T*>& items) {
    // Each item's layer looked up once, not at every comparison.
    struct Keyed {
        int layer, order;
        T* item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (T* item : items) keyed.push_back({SortingLayer::ValueOf(item->sortingLayerName), item->sortingOrder, item});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].item;
}

// Two drawing orders, `was` and `now`: marks the items of each that do not keep their place, so
// that the items left are the same in the same order. Kept are the longest chain of items found
// once in each, in both orders alike (a tile whose distance changed moves in the order of the
// see-through things without changing what lies between). `same(i, j)` compares was[i] with
// now[j]; `hash` takes (sequence, index), 0 was and 1 now.
template <class Same, class Hash>
void MarkMoved(std::size_t wasCount, std::size_t nowCount, Same same, Hash hash, std::vector<char>& wasMoved,
               std::vector<char>& nowMoved) {
    wasMoved.assign(wasCount, 1);
    nowMoved.assign(nowCount, 1);
    // Items by hash: where in `was`, and how often in each.
    struct Seen {
        std::size_t at = 0;
        int was = 0, now = 0;
    };
    std::unordered_map<std::uint64_t, Seen> seen;
    seen.reserve(wasCount + nowCount);
    for (std::size_t i = 0; i < wasCount; ++i) {
        Seen& s = seen[hash(0, i)];
        s.at = i;
        ++s.was;
    }
    for (std::size_t j = 0; j < nowCount; ++j) ++seen[hash(1, j)].now;
    // The pairs in the order of `now`, and the longest chain of them rising in `was` (patience).
    std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (now, was)
    for (std::size_t j = 0; j < nowCount; ++j) {
        const Seen& s = seen[hash(1, j)];
        if (s.was == 1 && s.now == 1 && same(s.at, j)) pairs.emplace_back(j, s.at);
    }
    std::vector<std::size_t> tails;  // index into pairs of the chain's end, by chain length
    std::vector<std::size_t> before(pairs.size(), SIZE_MAX);
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        auto at = std::lower_bound(tails.begin(), tails.end(), pairs[p].second,
                                   [&](std::size_t t, std::size_t was) { return pairs[t].second < was; });
        if (at != tails.begin()) before[p] = *(at - 1);
        if (at == tails.end()) tails.push_back(p);
        else *at = p;
    }
    for (std::size_t p = tails.empty() ? SIZE_MAX : tails.back(); p != SIZE_MAX; p = before[p]) {
        nowMoved[pairs[p].first] = 0;
        wasMoved[pairs[p].second] = 0;
    }
}

bool Exactly(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
bool Exactly(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Eight bytes a step: this hashes whole frames of vertices.
std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    std::size_t b = 0;
    for (; b + 8 <= size; b += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + b, 8);
        mix(word);
    }
    std::uint64_t rest = 0;
    if (b < size) std::memcpy(&rest, bytes + b, size - b);
    mix(rest ^ (static_cast<std::uint64_t>(size) << 56));
    return h;
}

// How a material draws: by its shader's name, and see-through when its colour is. A rim pass
// adds light where the surface turns away from the eye, scaled by its "_Alpha".
enum class Look { Unlit, Lit, Transparent, Hull, Rim };

Look LookOf(const Material& material) {
    static const std::string none;
    const std::string& name = material.GetShader() ? material.GetShader()->Name() : none;
    if (name == "Unlit/Outline") return Look::Hull;
    if (name == "Custom/Model/RimGlow_Additive") return Look::Rim;
    if (name == "Unlit/Transparent" || name == "Sprites/Default" || name.rfind("Particles/", 0) == 0 ||
        (material.HasProperty("_Color") && material.GetColor("_Color").a < 1))
        return Look::Transparent;
    return name == "Standard" ? Look::Lit : Look::Unlit;
}

// The render queue from which materials are see-through.
constexpr int TransparentQueue = 2500;

// One light for the lit look: from above, a little from the front left, with soft ambient.
constexpr float LightAmbient = 0.55f;
const Vector3 LightDirection = Vector3(-0.35f, 1, -0.45f).normalized();

// Particles without a texture of their own: a white dot that fades out from its middle.
const std::shared_ptr<Texture2D>& SoftDot() {
    static const std::shared_ptr<Texture2D> dot = [] {
        constexpr int size = 32;
        auto t = std::make_shared<Texture2D>("ParticleDot", size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / size * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
                const float k = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
                t->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(k * k * (3 - 2 * k) * 255))});
            }
        return t;
    }();
    return dot;
}

// Particles add their light unless their material blends by alpha; without one they add.
bool Additive(const Material* material) {
    if (!material) return true;
    const std::string name = material->GetShader() ? material->GetShader()->Name() : std::string();
    return name.find("Additive") != std::string::npos;
}

bool Opaque(const Texture2D& texture) {
    return std::all_of(texture.Pixels().begin(), texture.Pixels().end(), [](Color32 c) { return c.a == 255; });
}

const std::shared_ptr<Mesh>& UnitBevelledBox() {
    static const std::shared_ptr<Mesh> box = Mesh::BevelledBox({1, 1, 1}, 0.12f, {0.68f, 0.68f, 0.68f, 1});
    return box;
}

}  // namespace

Matrix ViewProjectionOf(const Camera& camera, float aspect) {
    const Transform* t = camera.GetTransform();
    Vector3 right = t->Right(), up = t->Up(), forward = t->Forward(), pos = t->Position();
    Matrix view{right.x, up.x, forward.x, 0, right.y, up.y, forward.y, 0, right.z, up.z, forward.z, 0,
                -Vector3::Dot(right, pos), -Vector3::Dot(up, pos), -Vector3::Dot(forward, pos), 1};
    float n = camera.nearClipPlane, f = camera.farClipPlane;
    float halfHeight = camera.orthographic ? camera.orthographicSize
                                           : std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfWidth = halfHeight * (aspect > 0 ? aspect : camera.Aspect());
    Matrix projection{};
    if (halfWidth <= 0 || halfHeight <= 0 || f <= n) return projection;
    projection[0] = 1 / halfWidth;
    projection[5] = 1 / halfHeight;
    if (camera.orthographic) {
        projection[10] = 2 / (f - n);
        projection[14] = -(f + n) / (f - n);
        projection[15] = 1;
    } else {
        // The camera looks along +z: clip w is the distance in front.
        projection[10] = (f + n) / (f - n);
        projection[11] = 1;
        projection[14] = -2 * f * n / (f - n);
    }
    return Multiply(projection, view);
}

GlRenderer::~GlRenderer() {
    for (auto& [_, target] : _targets) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    }
    for (auto& [_, cached] : _textures)
        if (cached.own) glDeleteTextures(1, &cached.ref.id);
    for (Page& page : _pages) glDeleteTextures(1, &page.id);
    if (_picture.framebuffer) {
        glDeleteFramebuffers(1, &_picture.framebuffer);
        glDeleteRenderbuffers(1, &_picture.color);
        glDeleteRenderbuffers(1, &_picture.depth);
    }
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

bool GlRenderer::Initialize() {
    GLuint vs = Compile(GL_VERTEX_SHADER, VertexShader), fs = Compile(GL_FRAGMENT_SHADER, FragmentShader);
    if (!vs || !fs) return false;
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("render: the shader program does not link");
        return false;
    }
    _viewProjectionLocation = glGetUniformLocation(_program, "uViewProjection");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glUseProgram(_program);
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("render: OpenGL error " + std::to_string(error) + " while setting up");
        return false;
    }
    return true;
}

GlRenderer::TextureRef GlRenderer::TextureOf(const std::shared_ptr<Texture2D>& texture) {
    if (_pages.empty()) {
        // The first page starts with a white block: untextured things batch with small textures.
        const std::vector<Color32> white(16, Color32{255, 255, 255, 255});
        std::size_t page = 0;
        int x = 0, y = 0;
        _whiteRef = Pack(4, 4, white.data(), page, x, y);
        // Its middle, whatever the size it is drawn at.
        _whiteRef.offset = _whiteRef.Map({0.5f, 0.5f});
        _whiteRef.scale = {0, 0};
        _whiteRef.opaque = true;
    }
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return _whiteRef;
    auto it = _textures.find(texture.get());
    if (it != _textures.end() && it->second.owner.lock() == texture) {
        CachedTexture& known = it->second;
        if (known.version == texture->Version()) return known.ref;
        // Applied again: the new pixels go where the old ones were.
        const int w = texture->Width(), h = texture->Height();
        if (known.own) {
            glBindTexture(GL_TEXTURE_2D, known.ref.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
            glGenerateMipmap(GL_TEXTURE_2D);
            known.ref.opaque = Opaque(*texture);
        } else {
            WritePacked(_pages[known.page], known.x, known.y, w, h, texture->Pixels().data());
        }
        known.version = texture->Version();
        _uploaded = true;
        return known.ref;
    }
    if (it != _textures.end()) {
        if (it->second.own) glDeleteTextures(1, &it->second.ref.id);
        _textures.erase(it);
    }
    const int w = texture->Width(), h = texture->Height();
    CachedTexture cached{texture, {}, false, texture->Version()};
    if (w <= PackedLimit && h <= PackedLimit) {
        cached.ref = Pack(w, h, texture->Pixels().data(), cached.page, cached.x, cached.y);
    } else {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Pixels are kept bottom row first, as OpenGL reads them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        cached.ref = {id, {0, 0}, {1, 1}, Opaque(*texture)};
        cached.own = true;
        _uploaded = true;
    }
    _textures[texture.get()] = cached;
    // The driver holds the pixels now; a texture read from a file decodes them again if asked.
    texture->ReleasePixels();
    return cached.ref;
}

GlRenderer::TextureRef GlRenderer::Pack(int width, int height, const Color32* pixels, std::size_t& index, int& x,
                                        int& y) {
    constexpr int pad = PackPadding;
    const int pw = width + 2 * pad, ph = height + 2 * pad;
    if (_pages.empty()) AddPage();
    for (;;) {
        Page& page = _pages.back();
        if (page.x + pw > PageSize) {
            // The next shelf.
            page.y += page.shelf;
            page.x = 0;
            page.shelf = 0;
        }
        if (page.y + ph <= page.height) break;
        if (page.height < PageSize) Grow(page);
        else AddPage();
    }
    Page& page = _pages.back();
    index = _pages.size() - 1;
    x = page.x;
    y = page.y;
    WritePacked(page, x, y, width, height, pixels);
    page.x += pw;
    page.shelf = std::max(page.shelf, ph);
    const float sx = 1.0f / PageSize, sy = 1.0f / static_cast<float>(page.height);
    return {page.id, {static_cast<float>(x + pad) * sx, static_cast<float>(y + pad) * sy},
            {static_cast<float>(width) * sx, static_cast<float>(height) * sy}};
}

void GlRenderer::AddPage() {
    Page fresh;
    fresh.height = FirstPageHeight;
    glGenTextures(1, &fresh.id);
    glBindTexture(GL_TEXTURE_2D, fresh.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PageSize, fresh.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _pages.push_back(fresh);
    _uploaded = true;
}

// A page twice as high with the old one's pixels in its lower half; what lies on it keeps its
// place in pixels, so its part of the page's height halves.
void GlRenderer::Grow(Page& page) {
    const unsigned old = page.id;
    const int height = page.height * 2;
    GLuint grown = 0;
    glGenTextures(1, &grown);
    glBindTexture(GL_TEXTURE_2D, grown);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PageSize, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint read = 0;
    glGenFramebuffers(1, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glDisable(GL_SCISSOR_TEST);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, PageSize, page.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &read);
    glDeleteTextures(1, &old);
    const auto move = [&](TextureRef& ref) {
        if (ref.id != old) return;
        ref.id = grown;
        ref.offset.y *= 0.5f;
        ref.scale.y *= 0.5f;
    };
    move(_whiteRef);
    for (auto& [_, cached] : _textures)
        if (!cached.own) move(cached.ref);
    for (auto& [_, glyph] : _glyphs)
        if (glyph) move(*glyph);
    page.id = grown;
    page.height = height;
    page.dirty = true;
    _uploaded = true;
    _grew = true;
}

// At (x, y) of the page, with its border around it.
void GlRenderer::WritePacked(Page& page, int x, int y, int width, int height, const Color32* pixels) {
    constexpr int pad = PackPadding;
    // The border repeats the edge pixels, so filtering at the edge stays inside the texture.
    const int pw = width + 2 * pad, ph = height + 2 * pad;
    std::vector<Color32> padded(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph));
    for (int py = 0; py < ph; ++py)
        for (int px = 0; px < pw; ++px) {
            int sx = std::clamp(px - pad, 0, width - 1), sy = std::clamp(py - pad, 0, height - 1);
            padded[static_cast<std::size_t>(py * pw + px)] = pixels[static_cast<std::size_t>(sy * width + sx)];
        }
    glBindTexture(GL_TEXTURE_2D, page.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
    page.dirty = true;
    _uploaded = true;
}

void GlRenderer::ForgetDeadTextures() {
    // A packed texture's room is not reused; pages are only added.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.owner.expired()) {
            if (it->second.own) glDeleteTextures(1, &it->second.ref.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

const GlRenderer::Target* GlRenderer::TargetOf(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    auto it = _targets.find(texture.get());
    if (it != _targets.end() && it->second.owner.lock() == texture) return &it->second;
    if (it != _targets.end()) {
        glDeleteFramebuffers(1, &it->second.framebuffer);
        glDeleteTextures(1, &it->second.color);
        glDeleteRenderbuffers(1, &it->second.depth);
        _targets.erase(it);
    }
    Target t{texture, 0, 0, 0, texture->Width(), texture->Height()};
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("render: no framebuffer for the render texture " + texture->Name());
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
        t.framebuffer = t.color = t.depth = 0;
    }
    _uploaded = true;
    return &(_targets[texture.get()] = t);
}

void GlRenderer::ForgetDeadTargets() {
    for (auto it = _targets.begin(); it != _targets.end();) {
        if (it->second.owner.expired()) {
            glDeleteFramebuffers(1, &it->second.framebuffer);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = _targets.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Flush() {
    if (_vertices.size() == _batchStart) return;
    Command draw;
    draw.key = _key;
    draw.first = _batchStart;
    draw.count = _vertices.size() - _batchStart;
    _commands.push_back(draw);
    _frame.drawCalls++;
    _frame.triangles += static_cast<int>(draw.count / 3);
    _batchStart = _vertices.size();
}

void GlRenderer::Add(const BatchKey& key, const Vertex* vertices, std::size_t count, const PixelBox* box) {
    if (!(key == _key)) {
        Flush();
        _key = key;
    }
    _spans.push_back({_vertices.size(), count, box ? *box : PixelBox{}, box != nullptr});
    _vertices.insert(_vertices.end(), vertices, vertices + count);
}

void GlRenderer::SetViewProjection(const Matrix& m) {
    Flush();
    Command c;
    c.kind = Command::Kind::ViewProjection;
    c.matrix = m;
    _commands.push_back(c);
}

void GlRenderer::SetViewport(int x, int y, int width, int height) {
    Flush();
    Command c;
    c.kind = Command::Kind::Viewport;
    c.x = x, c.y = y, c.w = width, c.h = height;
    _commands.push_back(c);
}

void GlRenderer::Clear(unsigned bits, Color color, int x, int y, int width, int height) {
    Flush();
    Command c;
    c.kind = Command::Kind::Clear;
    c.clearBits = bits;
    c.clearColor = color;
    c.x = x, c.y = y, c.w = width, c.h = height;
    _commands.push_back(c);
}

void GlRenderer::BindTarget(unsigned framebuffer) {
    Flush();
    Command c;
    c.kind = Command::Kind::Target;
    c.framebuffer = framebuffer;
    _commands.push_back(c);
}

GlRenderer::PixelBox GlRenderer::PixelBox::Meet(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

GlRenderer::PixelBox GlRenderer::PixelBox::Join(const PixelBox& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

GlRenderer::PixelBox GlRenderer::TriangleBox(const Vertex* v, const Matrix& m, const PixelBox& viewport,
                                             const PixelBox& scissor) {
    // Only x, y and w of the clip place count here.
    const float halfWidth = 0.5f * static_cast<float>(viewport.x1 - viewport.x0);
    const float halfHeight = 0.5f * static_cast<float>(viewport.y1 - viewport.y0);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int k = 0; k < 3; ++k) {
        const float w = m[3] * v[k].x + m[7] * v[k].y + m[11] * v[k].z + m[15];
        if (w <= 1e-6f) return scissor;
        const float over = 1 / w;
        const float px = static_cast<float>(viewport.x0) + ((m[0] * v[k].x + m[4] * v[k].y + m[8] * v[k].z + m[12]) * over + 1) * halfWidth;
        const float py = static_cast<float>(viewport.y0) + ((m[1] * v[k].x + m[5] * v[k].y + m[9] * v[k].z + m[13]) * over + 1) * halfHeight;
        if (k == 0) x0 = x1 = px, y0 = y1 = py;
        x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
    // Far outside the picture the float is no pixel any more.
    const auto pixel = [](float f) { return static_cast<int>(std::clamp(f, -1e6f, 1e6f)); };
    return PixelBox{pixel(std::floor(x0)) - 1, pixel(std::floor(y0)) - 1, pixel(std::ceil(x1)) + 1, pixel(std::ceil(y1)) + 1}
        .Meet(scissor);
}

// Each command from `from` on with the viewport and the projection its drawing takes.
template <class F>
void GlRenderer::WithPlaces(const std::vector<Command>& commands, std::size_t from, F&& visit) {
    PixelBox viewport;
    static const Matrix none{};
    const Matrix* viewProjection = &none;
    for (std::size_t i = from; i < commands.size(); ++i) {
        const Command& c = commands[i];
        if (c.kind == Command::Kind::Viewport) viewport = {c.x, c.y, c.x + c.w, c.y + c.h};
        if (c.kind == Command::Kind::ViewProjection) viewProjection = &c.matrix;
        visit(c, viewport, *viewProjection);
    }
}

std::optional<GlRenderer::PixelBox> GlRenderer::ChangedPixels() {
    if (_commands.size() != _shownCommands.size()) return std::nullopt;
    // The same steps; a draw may have other triangles.
    for (std::size_t i = 0; i < _commands.size(); ++i) {
        Command now = _commands[i];
        const Command& was = _shownCommands[i];
        // What a render texture shows elsewhere does not follow its vertices' places.
        if (now.kind == Command::Kind::Target && now.framebuffer) return std::nullopt;
        now.first = was.first;
        now.count = was.count;
        if (!(now == was)) return std::nullopt;
    }
    const auto triangle = [](const std::vector<Vertex>& v, std::size_t t) { return &v[t * 3]; };
    const auto same = [&](std::size_t was, std::size_t now, std::size_t count = 1) {
        return std::memcmp(triangle(_shownVertices, was), triangle(_vertices, now), sizeof(Vertex) * 3 * count) == 0;
    };
    PixelBox changed;
    std::size_t index = 0;
    WithPlaces(_commands, 0, [&](const Command& c, const PixelBox& viewport, const Matrix& m) {
        const Command& shown = _shownCommands[index++];
        if (c.kind != Command::Kind::Draw) return;
        const PixelBox scissor{c.key.sx, c.key.sy, c.key.sx + c.key.sw, c.key.sy + c.key.sh};
        // The triangles between the first and the last that differ, in steps of a block and then
        // one by one, from the start and from the end.
        constexpr std::size_t Block = 64;
        std::size_t was = shown.first / 3, wasEnd = (shown.first + shown.count) / 3;
        std::size_t now = c.first / 3, nowEnd = (c.first + c.count) / 3;
        const auto left = [&] { return std::min(wasEnd - was, nowEnd - now); };
        while (left() >= Block && same(was, now, Block)) was += Block, now += Block;
        while (left() > 0 && same(was, now)) ++was, ++now;
        while (left() >= Block && same(wasEnd - Block, nowEnd - Block, Block)) wasEnd -= Block, nowEnd -= Block;
        while (left() > 0 && same(wasEnd - 1, nowEnd - 1)) --wasEnd, --nowEnd;
        if (was == wasEnd && now == nowEnd) return;
        const auto hash = [&](int which, std::size_t t) {
            return HashBytes(which ? triangle(_vertices, now + t) : triangle(_shownVertices, was + t), sizeof(Vertex) * 3);
        };
        MarkMoved(
            wasEnd - was, nowEnd - now, [&](std::size_t a, std::size_t b) { return same(was + a, now + b); }, hash,
            _wasMoved, _nowMoved);
        for (std::size_t t = 0; t < wasEnd - was; ++t)
            if (_wasMoved[t]) changed = changed.Join(TriangleBox(triangle(_shownVertices, was + t), m, viewport, scissor));
        for (std::size_t t = 0; t < nowEnd - now; ++t)
            if (_nowMoved[t]) changed = changed.Join(TriangleBox(triangle(_vertices, now + t), m, viewport, scissor));
    });
    return changed.Meet({0, 0, _picture.width, _picture.height});
}

void GlRenderer::Execute(const PixelBox* only) {
    Flush();
    if (_executed == _commands.size()) return;
    if (!only) {
        Send(_commands, _executed, _vertices, nullptr);
    } else if (!only->Empty()) {
        // Only the triangles that reach into the box: the driver's work per vertex is most of a frame.
        _partCommands.clear();
        _partVertices.clear();
        std::size_t span = 0;
        WithPlaces(_commands, _executed, [&](Command c, const PixelBox& viewport, const Matrix& m) {
            if (c.kind == Command::Kind::Draw) {
                const PixelBox scissor = PixelBox{c.key.sx, c.key.sy, c.key.sx + c.key.sw, c.key.sy + c.key.sh}.Meet(*only);
                const std::size_t first = _partVertices.size(), end = c.first + c.count;
                while (span < _spans.size() && _spans[span].first < c.first) ++span;
                // A pass that knows its box goes whole or not at all; the rest by the triangle.
                for (; span < _spans.size() && _spans[span].first < end; ++span) {
                    const Span& s = _spans[span];
                    const Vertex* v = &_vertices[s.first];
                    if (s.boxed) {
                        if (!s.box.Meet(scissor).Empty()) _partVertices.insert(_partVertices.end(), v, v + s.count);
                        continue;
                    }
                    for (std::size_t t = 0; t + 3 <= s.count; t += 3)
                        if (!TriangleBox(v + t, m, viewport, scissor).Empty())
                            _partVertices.insert(_partVertices.end(), v + t, v + t + 3);
                }
                if (_partVertices.size() == first) return;
                c.first = first;
                c.count = _partVertices.size() - first;
            }
            _partCommands.push_back(c);
        });
        Send(_partCommands, 0, _partVertices, only);
        _drawnBox = *only;
    }
    _executed = _commands.size();
}

void GlRenderer::Send(const std::vector<Command>& commands, std::size_t from, const std::vector<Vertex>& vertices,
                      const PixelBox* only) {
    // The scissor of a step, inside `only` when the frame is drawn in part.
    const auto scissor = [only](int x, int y, int w, int h) {
        PixelBox box{x, y, x + w, y + h};
        if (only) box = box.Meet(*only);
        if (box.Empty()) return false;
        glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        return true;
    };
    glBindFramebuffer(GL_FRAMEBUFFER, _picture.framebuffer);
    glUseProgram(_program);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_SCISSOR_TEST);
    for (Page& page : _pages)
        if (page.dirty) {
            glBindTexture(GL_TEXTURE_2D, page.id);
            glGenerateMipmap(GL_TEXTURE_2D);
            page.dirty = false;
        }
    // The whole frame's vertices in one upload.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    for (std::size_t i = from; i < commands.size(); ++i) {
        const Command& c = commands[i];
        switch (c.kind) {
            case Command::Kind::Target:
                glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer ? c.framebuffer : _picture.framebuffer);
                break;
            case Command::Kind::Viewport:
                glViewport(c.x, c.y, c.w, c.h);
                break;
            case Command::Kind::Clear:
                if (!scissor(c.x, c.y, c.w, c.h)) break;
                glDepthMask(GL_TRUE);
                glClearColor(c.clearColor.r, c.clearColor.g, c.clearColor.b, c.clearColor.a);
                glClearDepth(1);
                glClear(c.clearBits);
                break;
            case Command::Kind::ViewProjection:
                glUniformMatrix4fv(_viewProjectionLocation, 1, GL_FALSE, c.matrix.data());
                break;
            case Command::Kind::Draw: {
                const BatchKey& key = c.key;
                if (!scissor(key.sx, key.sy, key.sw, key.sh)) break;
                glBindTexture(GL_TEXTURE_2D, key.texture);
                if (key.depth) glEnable(GL_DEPTH_TEST);
                else glDisable(GL_DEPTH_TEST);
                glDepthMask(key.depth && key.depthWrite ? GL_TRUE : GL_FALSE);
                if (key.replace) glDisable(GL_BLEND);
                else glEnable(GL_BLEND);
                if (key.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first), static_cast<GLsizei>(c.count));
                break;
            }
        }
    }
    _frame.drawn = true;
}

void GlRenderer::MakePicture(int width, int height) {
    if (_picture.framebuffer && _picture.width == width && _picture.height == height) return;
    if (_picture.framebuffer) {
        glDeleteFramebuffers(1, &_picture.framebuffer);
        glDeleteRenderbuffers(1, &_picture.color);
        glDeleteRenderbuffers(1, &_picture.depth);
    }
    _picture = {};
    _pictureValid = false;
    if (width <= 0 || height <= 0) return;
    _picture.width = width;
    _picture.height = height;
    glGenRenderbuffers(1, &_picture.color);
    glBindRenderbuffer(GL_RENDERBUFFER, _picture.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
    glGenRenderbuffers(1, &_picture.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _picture.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &_picture.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _picture.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _picture.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _picture.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Drawn straight onto the drawable then, every frame.
        Log::Error("render: no framebuffer for the frame's picture");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &_picture.framebuffer);
        glDeleteRenderbuffers(1, &_picture.color);
        glDeleteRenderbuffers(1, &_picture.depth);
        _picture.framebuffer = _picture.color = _picture.depth = 0;
    }
}

void GlRenderer::Render(int drawableWidth, int drawableHeight, Rect area) {
    DrawScene(drawableWidth, drawableHeight, area);
    glBindFramebuffer(GL_FRAMEBUFFER, _picture.framebuffer);
    // The developer GUI lies over the picture, which then no longer holds the scene alone.
    const bool gui = _gui.Draw(drawableWidth, drawableHeight, area);
    if (gui) _pictureValid = false;
    _last.copied = true;
    if (!_picture.framebuffer) return;
    if (!_frame.drawn && !gui && _onDrawable) {
        _last.copied = false;
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _picture.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // A window that shows the last frame gets only what was drawn anew, where it can show a part.
    PixelBox copy{0, 0, _picture.width, _picture.height};
    if (_showsInPart && _onDrawable && !gui && _drawnBox && !_drawnBox->Meet(copy).Empty()) {
        copy = _drawnBox->Meet(copy);
        _last.copiedInPart = true;
        _last.part = Rect(static_cast<float>(copy.x0), static_cast<float>(copy.y0), static_cast<float>(copy.x1 - copy.x0),
                          static_cast<float>(copy.y1 - copy.y0));
    }
    glBlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, _picture.framebuffer);
    _onDrawable = true;
}

void DrawAndShow(WindowHost& window, GlRenderer& renderer) {
    if (window.TakeExposed()) renderer.ShowAgain();
    renderer.SetShowsInPart(window.CanPresentPart());
    renderer.Render(window.DrawableWidth(), window.DrawableHeight(), window.GameArea());
    Show(window, renderer.LastFrame());
}

void Show(WindowHost& window, const GlRenderer::FrameStats& frame) {
    if (!frame.copied) return;
    if (!frame.copiedInPart) return window.Present();
    const Rect& r = frame.part;
    window.PresentPart(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height));
}

void GlRenderer::DrawScene(int drawableWidth, int drawableHeight, Rect area) {
    _uploaded = false;
    _drawnBox.reset();
    ForgetDeadTextures();
    ForgetDeadFonts();
    ForgetDeadTargets();
    MakePicture(drawableWidth, drawableHeight);
    const std::vector<Camera*> cameras = Camera::AllCameras();
    // A page that grew moved what was gathered before it: the frame is gathered once more.
    for (int pass = 0; pass < 4; ++pass) {
        _grew = false;
        Gather(cameras, drawableWidth, drawableHeight, area);
        if (!_grew) break;
    }
    // Camera effects lie over the picture: such a frame is drawn whole.
    const bool effects = std::any_of(cameras.begin(), cameras.end(), [](Camera* camera) {
        for (ImageEffect* effect : camera->GetSceneObject()->GetComponents<ImageEffect>())
            if (effect->IsActiveAndEnabled()) return true;
        return false;
    });
    // Where the frame differs from the picture: nowhere at rest (nothing is drawn), a box where
    // only vertices moved, or everywhere (nullopt).
    const std::optional<PixelBox> changed = _pictureValid && !_uploaded && !effects ? ChangedPixels() : std::nullopt;
    Execute(changed ? &*changed : nullptr);
    const double pixels = static_cast<double>(_picture.width) * _picture.height;
    _frame.redrawn = !changed ? 1.0f
                     : changed->Empty() || pixels <= 0
                         ? 0.0f
                         : static_cast<float>((changed->x1 - changed->x0) * static_cast<double>(changed->y1 - changed->y0) / pixels);
    if (effects) DrawScreenEffects(area);
    else _effectFrame.reset();
    std::swap(_commands, _shownCommands);
    std::swap(_vertices, _shownVertices);
    // The effects' picture lies over the drawing: the next frame draws again.
    _pictureValid = _picture.framebuffer != 0 && !effects;
    _last = _frame;
}

void GlRenderer::Gather(const std::vector<Camera*>& cameras, int drawableWidth, int drawableHeight, Rect area) {
    ++_gathered;
    _meshHashes.clear();
    _frame = {};
    _commands.clear();
    _vertices.clear();
    _spans.clear();
    _batchStart = _executed = 0;
    _key = {};
    // Cameras with a target texture first, so that what shows their texture finds it drawn.
    for (Camera* camera : cameras) {
        const Target* target = TargetOf(camera->targetTexture);
        if (!target || !target->framebuffer) continue;
        BindTarget(target->framebuffer);
        const auto w = static_cast<float>(target->width), h = static_cast<float>(target->height);
        const Rect r = camera->rect;
        DrawCamera(*camera, {r.x * w, r.y * h, r.width * w, r.height * h}, r.height > 0 ? r.width * w / (r.height * h) : 0);
        BindTarget(0);
    }
    // The bars: everything outside the design aspect stays black.
    SetViewport(0, 0, drawableWidth, drawableHeight);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, {0, 0, 0, 1}, 0, 0, drawableWidth,
          drawableHeight);

    for (Camera* camera : cameras) {
        if (camera->targetTexture) continue;
        Rect p = camera->PixelRect();
        DrawCamera(*camera, {area.x + p.x, area.y + p.y, p.width, p.height}, 0);
    }

    std::vector<Canvas*> canvases;
    World::Get().ForEachObject([&](SceneObject* o) {
        if (o->ActiveInHierarchy())
            for (Canvas* c : o->GetComponents<Canvas>())
                if (c->IsActiveAndEnabled() && (c->IsRootCanvas() || c->overrideSorting)) canvases.push_back(c);
        return true;
    });
    SortBySorting(canvases);
    for (Canvas* canvas : canvases) DrawCanvas(*canvas, area);
    Flush();
    // Passes not drawn this frame (renderers gone or hidden) are not kept.
    std::erase_if(_keptPasses, [this](const auto& entry) { return entry.second.frame != _gathered; });
}

// A camera that carries an enabled image effect: the frame drawn so far is read back, passed
// through the cameras' effects on the CPU (the kernels of engine/Graphics.h) and drawn back over
// the game area. Slow; only the popup blur's one frame and demo cameras carry effects.
void GlRenderer::DrawScreenEffects(Rect area) {
    std::shared_ptr<const Texture2D> read = ReadPixels(area);
    std::shared_ptr<const Texture2D> shown = ScreenCapture::ThroughEffects(read);
    if (shown == read) return;
    _effectFrame = std::make_shared<Texture2D>("CameraEffects", shown->Width(), shown->Height());
    _effectFrame->SetPixels(shown->Pixels());
    const TextureRef ref = TextureOf(_effectFrame);
    const auto w = static_cast<float>(_effectFrame->Width()), h = static_cast<float>(_effectFrame->Height());
    SetViewport(static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)), static_cast<int>(w),
                static_cast<int>(h));
    SetViewProjection(PixelOrtho(w, h));
    BatchKey key;
    key.texture = ref.id;
    key.scissored = true;
    key.replace = true;
    key.sx = static_cast<int>(std::lround(area.x));
    key.sy = static_cast<int>(std::lround(area.y));
    key.sw = static_cast<int>(w);
    key.sh = static_cast<int>(h);
    const Vector2 a = ref.Map({0, 0}), b = ref.Map({1, 1});
    const Vertex quad[6] = {{0, 0, 0, a.x, a.y, 1, 1, 1, 1}, {w, 0, 0, b.x, a.y, 1, 1, 1, 1}, {w, h, 0, b.x, b.y, 1, 1, 1, 1},
                            {0, 0, 0, a.x, a.y, 1, 1, 1, 1}, {w, h, 0, b.x, b.y, 1, 1, 1, 1}, {0, h, 0, a.x, b.y, 1, 1, 1, 1}};
    Add(key, quad, 6);
    Execute();
}

// A pass of a renderer as a camera draws it.
struct GlRenderer::Drawn {
    const Renderer* renderer;
    const Mesh* mesh;
    const Material* material;
    Look look;
    float distance;
    // Each material of a renderer is one pass, in the list's order; passes go by their
    // material's render queue, the see-through ones (from 2500 on) the farthest first.
    int queue;
    std::size_t pass;
};

void GlRenderer::DrawCamera(const Camera& camera, Rect p, float aspect) {
    BatchKey key;
    key.depth = true;
    key.scissored = true;
    key.sx = static_cast<int>(std::lround(p.x));
    key.sy = static_cast<int>(std::lround(p.y));
    key.sw = static_cast<int>(std::lround(p.width));
    key.sh = static_cast<int>(std::lround(p.height));
    if (key.sw <= 0 || key.sh <= 0) return;
    SetViewport(key.sx, key.sy, key.sw, key.sh);
    GLbitfield clear = 0;
    Color background = camera.backgroundColor;
    background.a = 1;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor)
        clear |= GL_COLOR_BUFFER_BIT;
    if (camera.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) Clear(clear, background, key.sx, key.sy, key.sw, key.sh);
    const Matrix viewProjection = ViewProjectionOf(camera, aspect);
    SetViewProjection(viewProjection);
    const PixelBox viewport{key.sx, key.sy, key.sx + key.sw, key.sy + key.sh};

    // What the camera sees, as the scene holds it: mesh renderers with their meshes, and plain
    // and skinned renderers as their mesh or the engine's bevelled unit box shaped by their
    // transform. Each material of a renderer is one pass, in the list's order; passes go by
    // their material's render queue, the see-through ones (from 2500 on) the farthest first. A
    // renderer without a material has nothing to draw with.
    std::vector<Renderer*> found;
    std::vector<const ParticleSystem*> particles;
    World::Get().ForEachObject([&](SceneObject* o) {
        if (!o->ActiveInHierarchy() || !(camera.cullingMask & (1 << (o->Layer() & 31)))) return true;
        // Particles on UI canvases are not drawn.
        if (auto* system = o->GetComponent<ParticleSystem>(); system && system->ParticleCount() > 0)
            if (auto* r = o->GetComponent<ParticleSystemRenderer>(); r && r->IsActiveAndEnabled() && !o->GetComponentInParent<Canvas>())
                particles.push_back(system);
        for (Renderer* r : o->GetComponents<Renderer>())
            if (r->IsActiveAndEnabled() && r->SharedMaterial() &&
                (typeid(*r) == typeid(MeshRenderer) || typeid(*r) == typeid(Renderer) ||
                 typeid(*r) == typeid(SkinnedMeshRenderer)))
                found.push_back(r);
        return true;
    });
    SortBySorting(found);
    const Vector3 eye = camera.GetTransform()->Position();
    std::vector<Drawn> opaque, transparent;
    for (Renderer* r : found) {
        const Mesh* mesh = UnitBevelledBox().get();
        if (auto* filter = r->GetComponent<MeshFilter>()) {
            if (!filter->sharedMesh) continue;
            mesh = filter->sharedMesh.get();
        } else if (typeid(*r) == typeid(MeshRenderer)) {
            continue;
        }
        const float distance = (r->GetTransform()->Position() - eye).magnitude();
        const auto& passes = r->SharedMaterials();
        for (std::size_t n = 0; n < passes.size(); ++n) {
            const std::shared_ptr<Material>& pass = passes[n];
            if (!pass) continue;
            const Look look = LookOf(*pass);
            int queue = pass->renderQueue;
            if ((look == Look::Transparent || look == Look::Rim) && queue < TransparentQueue) queue = TransparentQueue + 1000;
            Drawn d{r, mesh, pass.get(), look, distance, queue, n};
            (queue >= TransparentQueue ? transparent : opaque).push_back(d);
        }
    }
    // By queue; see-through things last, the farthest first, over what is solid. A renderer's
    // passes keep their order.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Drawn& a, const Drawn& b) { return a.queue < b.queue; });
    std::stable_sort(transparent.begin(), transparent.end(), [](const Drawn& a, const Drawn& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
    });
    opaque.insert(opaque.end(), transparent.begin(), transparent.end());

    for (const Drawn& d : opaque) {
        const Mesh& mesh = *d.mesh;
        const Matrix world = LocalToWorld(*d.renderer->GetTransform());
        Color tint = d.material->HasProperty("_Color") ? d.material->GetColor("_Color") : Color::white();
        if (d.look == Look::Rim) tint.a = d.material->GetFloat("_Alpha");
        const TextureRef texture = TextureOf(std::dynamic_pointer_cast<Texture2D>(d.material->GetTexture("_MainTex")));
        key.texture = texture.id;
        key.depthWrite = d.look != Look::Transparent && d.look != Look::Rim;
        key.additive = d.look == Look::Rim;
        // The engine's box is closed: its far side lies behind its near side.
        const bool closed = d.mesh == UnitBevelledBox().get() && (d.look == Look::Lit || d.look == Look::Unlit);
        // A pass whose mesh, place, eye, colour and texture place are those of the last frame gives
        // the same triangles: most of a board at rest, or with one tile in flight.
        KeptPass& kept = _keptPasses[{d.renderer, d.pass, &camera}];
        kept.frame = _gathered;
        const std::uint64_t meshHash = HashOf(mesh);
        if (!(kept.mesh == d.mesh && kept.meshHash == meshHash && kept.world == world && Exactly(kept.eye, eye) &&
              kept.tint == tint && kept.look == static_cast<int>(d.look) && kept.closed == closed &&
              Exactly(kept.uvOffset, texture.offset) && Exactly(kept.uvScale, texture.scale))) {
            Place(d, world, eye, tint, texture, closed);
            kept.mesh = d.mesh;
            kept.meshHash = meshHash;
            kept.world = world;
            kept.eye = eye;
            kept.tint = tint;
            kept.look = static_cast<int>(d.look);
            kept.closed = closed;
            kept.uvOffset = texture.offset;
            kept.uvScale = texture.scale;
            kept.opaqueColours = _scratchOpaque;
            kept.vertices.swap(_scratch);
            kept.boxed = false;
        }
        // Where it lies in the picture, for a frame drawn in part.
        if (!kept.boxed || !(kept.boxMatrix == viewProjection) || !(kept.boxViewport == viewport)) {
            kept.box = {};
            for (std::size_t v = 0; v + 3 <= kept.vertices.size(); v += 3)
                kept.box = kept.box.Join(TriangleBox(&kept.vertices[v], viewProjection, viewport, viewport));
            kept.boxMatrix = viewProjection;
            kept.boxViewport = viewport;
            kept.boxed = true;
        }
        // Solid and opaque: it covers what is under it, blending would change nothing.
        key.replace = key.depthWrite && !key.additive && texture.opaque && kept.opaqueColours;
        Add(key, kept.vertices.data(), kept.vertices.size(), &kept.box);
    }
    key.additive = false;
    key.replace = false;
    DrawParticles(camera, particles, key);
}

void GlRenderer::Place(const Drawn& d, const Matrix& world, Vector3 eye, Color tint, const TextureRef& texture, bool closed) {
    const Mesh& mesh = *d.mesh;
    _scratch.clear();
        bool opaqueColours = tint.a >= 1;
        const auto count = static_cast<int>(mesh.vertices.size());
        _placed.resize(mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) _placed[i] = ApplyPoint(world, mesh.vertices[i]);
        for (std::size_t n = 0; n + 3 <= mesh.triangles.size(); n += 3) {
            int index[3] = {mesh.triangles[n], mesh.triangles[n + 1], mesh.triangles[n + 2]};
            if (index[0] < 0 || index[1] < 0 || index[2] < 0 || index[0] >= count || index[1] >= count || index[2] >= count)
                continue;
            Vector3 w[3];
            for (int k = 0; k < 3; ++k) w[k] = _placed[static_cast<std::size_t>(index[k])];
            // Triangles are clockwise seen from their front; the normal points out of the front.
            Vector3 normal = Vector3::Cross(w[1] - w[0], w[2] - w[0]);
            const bool facing = Vector3::Dot(normal, eye - w[0]) > 0;
            // The outline hull shows its far side around the body; see-through things their near side.
            if ((d.look == Look::Hull && facing) || ((d.look == Look::Transparent || d.look == Look::Rim || closed) && !facing))
                continue;
            float shade = 1;
            if (d.look == Look::Rim) shade = 1 - std::fabs(Vector3::Dot(normal.normalized(), (eye - w[0]).normalized()));
            if (d.look == Look::Lit) {
                Vector3 unit = normal.normalized();
                if (!facing) unit = unit * -1.0f;
                shade = LightAmbient + (1 - LightAmbient) * std::max(0.0f, Vector3::Dot(unit, LightDirection));
            }
            for (int k = 0; k < 3; ++k) {
                auto i = static_cast<std::size_t>(index[k]);
                Vector2 uv = texture.Map(i < mesh.uv.size() ? mesh.uv[i] : Vector2::zero());
                // The outline is one flat colour; everything else takes the mesh's colours too.
                Color c = i < mesh.colors.size() && d.look != Look::Hull ? Times(mesh.colors[i], tint) : tint;
                opaqueColours = opaqueColours && c.a >= 1;
                _scratch.push_back({w[k].x, w[k].y, w[k].z, uv.x, uv.y, c.r * shade, c.g * shade, c.b * shade, c.a});
            }
        }
    _scratchOpaque = opaqueColours;
}

std::uint64_t GlRenderer::HashOf(const Mesh& mesh) {
    auto [at, made] = _meshHashes.try_emplace(&mesh, 0);
    if (made) {
        std::uint64_t h = HashBytes(mesh.vertices.data(), mesh.vertices.size() * sizeof(Vector3));
        h = HashBytes(mesh.triangles.data(), mesh.triangles.size() * sizeof(mesh.triangles[0]), h);
        h = HashBytes(mesh.uv.data(), mesh.uv.size() * sizeof(Vector2), h);
        at->second = HashBytes(mesh.colors.data(), mesh.colors.size() * sizeof(mesh.colors[0]), h);
    }
    return at->second;
}

void GlRenderer::DrawParticles(const Camera& camera, std::vector<const ParticleSystem*>& systems, BatchKey key) {
    // Over everything solid, the farthest system first; each one batch of quads facing the camera.
    const Transform* eye = camera.GetTransform();
    const Vector3 right = eye->Right(), up = eye->Up(), at = eye->Position();
    std::stable_sort(systems.begin(), systems.end(), [&](const ParticleSystem* a, const ParticleSystem* b) {
        return (a->GetTransform()->Position() - at).magnitude() > (b->GetTransform()->Position() - at).magnitude();
    });
    key.depthWrite = false;
    for (const ParticleSystem* system : systems) {
        const Material* material = system->GetComponent<ParticleSystemRenderer>()->SharedMaterial().get();
        const Color tint = material && material->HasProperty("_Color") ? material->GetColor("_Color") : Color::white();
        std::shared_ptr<Texture2D> own =
            material ? std::dynamic_pointer_cast<Texture2D>(material->GetTexture("_MainTex")) : nullptr;
        const TextureRef texture = TextureOf(own ? own : SoftDot());
        key.texture = texture.id;
        key.additive = Additive(material);
        const Vector2 uv[4] = {texture.Map({0, 0}), texture.Map({1, 0}), texture.Map({1, 1}), texture.Map({0, 1})};
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const int order[6] = {0, 1, 2, 2, 3, 0};
        _scratch.clear();
        for (const ParticleSystem::Particle& p : system->Particles()) {
            const Vector3 centre = system->WorldPosition(p);
            const float half = p.size * 0.5f;
            const Color c = Times(p.color, tint);
            for (int k : order) {
                const Vector3 w = centre + right * (corner[k][0] * half) + up * (corner[k][1] * half);
                _scratch.push_back({w.x, w.y, w.z, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a});
            }
        }
        Add(key, _scratch.data(), _scratch.size());
    }
}

void GlRenderer::DrawCanvas(const Canvas& canvas, Rect area) {
    const Canvas* root = canvas.RootCanvas();
    Camera* camera = root->renderMode == RenderMode::WorldSpace ? Camera::Main() : root->RenderCamera();
    Rect viewport = camera ? camera->PixelRect() : Rect(0, 0, static_cast<float>(Screen::Width()),
                                                         static_cast<float>(Screen::Height()));
    viewport.x += area.x;
    viewport.y += area.y;
    if (viewport.width <= 0 || viewport.height <= 0) return;
    SetViewport(static_cast<int>(std::lround(viewport.x)), static_cast<int>(std::lround(viewport.y)),
                static_cast<int>(std::lround(viewport.width)), static_cast<int>(std::lround(viewport.height)));
    // Overlay canvases lie in screen pixels; the others in the world their camera sees.
    Matrix viewProjection = camera ? ViewProjectionOf(*camera) : PixelOrtho(viewport.width, viewport.height);
    SetViewProjection(viewProjection);
    DrawUiTree(canvas.GetSceneObject(), canvas, viewProjection, viewport, true);
}

void GlRenderer::DrawUiTree(const SceneObject* object, const Canvas& canvas, const Matrix& viewProjection,
                            Rect viewport, bool top) {
    if (!object->ActiveInHierarchy()) return;
    // A nested canvas that sorts by itself is drawn in its own pass.
    if (!top)
        if (auto* nested = object->GetComponent<Canvas>(); nested && nested->IsActiveAndEnabled() && nested->overrideSorting)
            return;
    auto* graphic = object->GetComponent<Graphic>();
    auto* rect = dynamic_cast<const RectTransform*>(object->GetTransform());
    // A mask may cut without showing its own graphic.
    const auto* mask = object->GetComponent<Mask>();
    const bool hidden = mask && mask->IsActiveAndEnabled() && !mask->showMaskGraphic;
    if (graphic && rect && !hidden && graphic->IsActiveAndEnabled() && !graphic->IsCulled()) {
        // The mesh carries the colour; the state tint and the groups' alpha lie over it.
        Color tint = graphic->stateTint;
        tint.a *= CanvasGroup::AlphaOf(object);
        std::shared_ptr<Texture2D> texture;
        const Target* target = nullptr;
        if (auto* image = dynamic_cast<const Image*>(graphic); image && image->GetSprite())
            texture = image->GetSprite()->GetTexture();
        else if (auto* raw = dynamic_cast<const RawImage*>(graphic)) {
            texture = std::dynamic_pointer_cast<Texture2D>(raw->GetTexture());
            auto drawn = std::dynamic_pointer_cast<RenderTexture>(raw->GetTexture());
            // A picture put in from the CPU (a video frame) shows instead of the target's pixels.
            if (auto picture = RenderTextureContents::Get(drawn.get())) texture = std::move(picture);
            else target = TargetOf(drawn);
        }
        BatchKey key;
        // A render texture is shown as its camera drew it, rows bottom-up as the mesh's uv.
        const TextureRef packed = target && target->color ? TextureRef{target->color, {0, 0}, {1, 1}} : TextureOf(texture);
        key.texture = packed.id;
        key.scissored = true;
        float x0 = viewport.x, y0 = viewport.y, x1 = viewport.xMax(), y1 = viewport.yMax();
        if (graphic->IsClipped()) {
            // The clip rectangle is in the root canvas's space; the scissor takes drawable pixels.
            const Transform* space = canvas.RootCanvas()->GetTransform();
            Rect clip = graphic->ClipRect();
            float cx0 = x1, cy0 = y1, cx1 = x0, cy1 = y0;
            for (Vector2 corner : {Vector2(clip.x, clip.y), Vector2(clip.xMax(), clip.yMax()),
                                   Vector2(clip.x, clip.yMax()), Vector2(clip.xMax(), clip.y)}) {
                Vector4 p = Apply(viewProjection, space->TransformPoint({corner.x, corner.y, 0}));
                if (p.w == 0) continue;
                float px = viewport.x + (p.x / p.w * 0.5f + 0.5f) * viewport.width;
                float py = viewport.y + (p.y / p.w * 0.5f + 0.5f) * viewport.height;
                cx0 = std::min(cx0, px), cy0 = std::min(cy0, py), cx1 = std::max(cx1, px), cy1 = std::max(cy1, py);
            }
            x0 = std::max(x0, cx0), y0 = std::max(y0, cy0), x1 = std::min(x1, cx1), y1 = std::min(y1, cy1);
        }
        key.sx = static_cast<int>(std::lround(x0));
        key.sy = static_cast<int>(std::lround(y0));
        key.sw = std::max(0, static_cast<int>(std::lround(x1)) - key.sx);
        key.sh = std::max(0, static_cast<int>(std::lround(y1)) - key.sy);
        if (key.sw > 0 && key.sh > 0 && tint.a > 0) {
            if (auto* text = dynamic_cast<Text*>(const_cast<Graphic*>(graphic))) {
                DrawText(*text, *rect, key, tint);
            } else {
            const UIMesh& mesh = const_cast<Graphic*>(graphic)->GetMesh();
            _scratch.clear();
            for (std::uint32_t index : mesh.indices) {
                if (index >= mesh.vertices.size()) continue;
                const UIVertex& v = mesh.vertices[index];
                Vector3 w = rect->TransformPoint(v.position);
                const Vector2 uv = packed.Map(v.uv0);
                _scratch.push_back({w.x, w.y, w.z, uv.x, uv.y, v.color.r / 255.0f * tint.r,
                                    v.color.g / 255.0f * tint.g, v.color.b / 255.0f * tint.b,
                                    v.color.a / 255.0f * tint.a});
            }
            _scratch.resize(_scratch.size() / 3 * 3);
            Add(key, _scratch.data(), _scratch.size());
            }
        }
    }
    for (const Transform* child : object->GetTransform()->Children()) DrawUiTree(child->GetSceneObject(), canvas, viewProjection, viewport, false);
}

const GlRenderer::TextureRef* GlRenderer::GlyphOf(const std::shared_ptr<Font>& font, const TextGlyph& glyph) {
    GlyphKey key{font.get(), glyph.character, glyph.size, glyph.bold};
    auto it = _glyphs.find(key);
    if (it == _glyphs.end()) {
        if (auto known = _fonts.find(font.get()); known == _fonts.end() || known->second.lock() != font) {
            // Another font at the address of a dead one: its glyphs are not ours.
            std::erase_if(_glyphs, [&](const auto& e) { return std::get<0>(e.first) == font.get(); });
            _fonts[font.get()] = font;
        }
        std::optional<TextureRef> ref;
        GlyphBitmap bitmap;
        if (font->RenderGlyph(glyph.character, glyph.size, glyph.bold, bitmap) && bitmap.width > 0 &&
            bitmap.height > 0 && bitmap.width <= PackedLimit && bitmap.height <= PackedLimit) {
            // White with the coverage as alpha; FreeType's rows run top first, the page's up.
            std::vector<Color32> pixels(bitmap.coverage.size());
            for (int y = 0; y < bitmap.height; ++y)
                for (int x = 0; x < bitmap.width; ++x)
                    pixels[static_cast<std::size_t>((bitmap.height - 1 - y) * bitmap.width + x)] = {
                        255, 255, 255, bitmap.coverage[static_cast<std::size_t>(y * bitmap.width + x)]};
            std::size_t page = 0;
            int x = 0, y = 0;
            TextureOf(nullptr);  // the first page exists
            ref = Pack(bitmap.width, bitmap.height, pixels.data(), page, x, y);
        }
        it = _glyphs.emplace(key, ref).first;
    }
    return it->second ? &*it->second : nullptr;
}

void GlRenderer::ForgetDeadFonts() {
    for (auto it = _fonts.begin(); it != _fonts.end();) {
        if (!it->second.expired()) {
            ++it;
            continue;
        }
        const Font* gone = it->first;
        std::erase_if(_glyphs, [&](const auto& e) { return std::get<0>(e.first) == gone; });
        it = _fonts.erase(it);
    }
}

void GlRenderer::DrawText(Text& text, const RectTransform& rect, BatchKey key, Color tint) {
    const std::shared_ptr<Font>& font = text.GetFont();
    if (!font) return;
    const UIMesh& mesh = text.GetMesh();
    const std::vector<TextGlyph>& glyphs = text.Glyphs();
    if (glyphs.empty()) return;
    // Bitmap fonts draw from their texture, at the rectangle each character names.
    std::shared_ptr<Texture2D> sheet;
    if (!font->IsDynamic()) {
        sheet = Resources::Load<Texture2D>(font->TexturePath());
        if (!sheet || sheet->Width() <= 0 || sheet->Height() <= 0) return;
    }
    // The mesh is four vertices a glyph; effects (shadows, outlines) put copies before them.
    const std::size_t quads = mesh.vertices.size() / 4;
    for (std::size_t q = 0; q < quads; ++q) {
        const TextGlyph& glyph = glyphs[q % glyphs.size()];
        if (glyph.character == 0) continue;
        Vector2 uvMin, uvMax;
        if (sheet) {
            CharacterInfo info;
            if (!font->GetCharacterInfo(glyph.character, glyph.size, info)) continue;
            const float w = static_cast<float>(sheet->Width()), h = static_cast<float>(sheet->Height());
            const TextureRef packed = TextureOf(sheet);
            key.texture = packed.id;
            uvMin = packed.Map({info.glyph.x / w, info.glyph.y / h});
            uvMax = packed.Map({info.glyph.xMax() / w, info.glyph.yMax() / h});
        } else {
            const TextureRef* entry = GlyphOf(font, glyph);
            if (!entry) continue;
            key.texture = entry->id;
            uvMin = entry->Map({0, 0});
            uvMax = entry->Map({1, 1});
        }
        Vertex quad[6];
        const int order[6] = {0, 1, 2, 2, 3, 0};
        for (int k = 0; k < 6; ++k) {
            const UIVertex& v = mesh.vertices[q * 4 + static_cast<std::size_t>(order[k])];
            Vector3 w = rect.TransformPoint(v.position);
            quad[k] = {w.x, w.y, w.z, uvMin.x + v.uv0.x * (uvMax.x - uvMin.x), uvMin.y + v.uv0.y * (uvMax.y - uvMin.y),
                       v.color.r / 255.0f * tint.r, v.color.g / 255.0f * tint.g, v.color.b / 255.0f * tint.b,
                       v.color.a / 255.0f * tint.a};
        }
        Add(key, quad, 6);
    }
}

std::shared_ptr<const Texture2D> GlRenderer::CaptureFrame(int drawableWidth, int drawableHeight, Rect gameArea) {
    // The frame the game reads is its own: the developer GUI stays out of it.
    // The scene's drawing already ran the cameras' effects over it.
    DrawScene(drawableWidth, drawableHeight, gameArea);
    // What it drew is in the picture, not on the drawable yet.
    if (_last.drawn) _onDrawable = false;
    return ReadPixels(gameArea);
}

std::shared_ptr<Texture2D> GlRenderer::ReadPixels(int width, int height) const {
    return ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
}

std::shared_ptr<Texture2D> GlRenderer::ReadPixels(Rect area) const {
    const int x0 = static_cast<int>(std::lround(area.x)), y0 = static_cast<int>(std::lround(area.y));
    const int width = std::max(0, static_cast<int>(std::lround(area.width)));
    const int height = std::max(0, static_cast<int>(std::lround(area.height)));
    auto image = std::make_shared<Texture2D>("Screenshot", width, height);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // From the frame's picture; before the first frame, from the drawable.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _picture.framebuffer);
    glReadBuffer(_picture.framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glReadPixels(x0, y0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(x)) * 4];
            image->SetPixel(x, y, {p[0], p[1], p[2], 255});
        }
    return image;
}

}  // namespace engine
