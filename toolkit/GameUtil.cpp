/*
 * Implements stateless helpers over the engine: guarded calls, scaling from design sizes to the
 * screen, layer and sprite setup, scene file listing, and byte, text and stream conversions. Apart
 * from two recursive walks, over an object's children and over sub-folders, the functions stand
 * alone and need no call order. Several answer bad input with a neutral result, such as null, 0 or
 * an empty text, instead of throwing.
 */
#include "toolkit/GameUtil.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "toolkit/Base64.h"

namespace Halvex {

// A null callback counts as success and reports nothing. Only the callback is guarded: an
// exception thrown by failCallBack itself leaves this function.
void GameUtil::TryCatchAction(const std::function<void()>& callback,
                              const std::function<void(const std::string&)>& failCallBack) {
    try {
        if (callback) callback();
    } catch (const std::exception& e) {
        if (failCallBack) failCallBack(e.what());
    } catch (...) {
        if (failCallBack) failCallBack("unknown exception");
    }
}

bool GameUtil::isDebugBuild() { return engine::Application::IsDebugBuild() || engine::Application::IsEditor(); }

engine::Vector2 GameUtil::ScaleVector(engine::Vector2 origin, engine::Vector2 scale) {
    return {origin.x * scale.x, origin.y * scale.y};
}

// Each axis scales by itself, so proportions can change: on a 540 x 1920 screen (100, 100) becomes
// (50, 100).
engine::Vector2 GameUtil::ConvertSize(engine::Vector2 origin) {
    return {origin.x * static_cast<float>(engine::Screen::Width()) / 1080.0f,
            origin.y * static_cast<float>(engine::Screen::Height()) / 1920.0f};
}

int GameUtil::ReviseValuesY(float value) {
    return static_cast<int>(value / 1280.0f * static_cast<float>(engine::Screen::Height()));
}

engine::Rect GameUtil::GetSafeArea() {
    return {0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

void GameUtil::SetLayer(engine::SceneObject* obj, int layer, const std::string& sourtingLayer, int sourtingOrder) {
    if (!engine::IsLive(obj)) return;
    obj->SetLayer(layer);
    if (auto* renderer = obj->GetComponent<engine::Renderer>()) {
        renderer->sortingLayerName = sourtingLayer;
        if (sourtingOrder >= 0) renderer->sortingOrder = sourtingOrder;
    }
    // Doubling spreads the numbers out: order 1 gives its first two children 2 and 3, and their
    // first two children 4, 5 and 6, 7. An object without a renderer still hands its number down.
    const std::vector<engine::Transform*> children = obj->GetTransform()->Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        SetLayer(children[i]->GetSceneObject(), layer, sourtingLayer, sourtingOrder * 2 + static_cast<int>(i));
}

std::shared_ptr<engine::Sprite> GameUtil::TextureToSprite(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return nullptr;
    return std::make_shared<engine::Sprite>(
        texture->Name(), texture,
        engine::Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
        engine::Vector2(0, 0));
}

void GameUtil::GetDirs(const std::string& dirPath, std::vector<std::string>& dirs, bool searchSubFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dirPath, ec)) return;
    for (fs::directory_iterator it(dirPath, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) {
            // is_directory follows links, so a linked folder gets this far; not entering it keeps
            // a link to a parent folder from recursing without end.
            if (searchSubFolder && !it->is_symlink(ec)) GetDirs(it->path().string(), dirs, true);
            continue;
        }
        if (it->path().extension() != engine::kSceneFileExtension) continue;
        std::string path = it->path().generic_string();
        // Cuts at the first "Assets/", so /work/Assets/Maps/a becomes Assets/Maps/a; a path
        // without it is added whole.
        std::size_t at = path.find("Assets/");
        dirs.push_back(at == std::string::npos ? path : path.substr(at));
    }
}

// The & 31 keeps the shift within 32 bits, as a larger count would be undefined; layer 33
// therefore tests bit 1. Mask 5 holds layers 0 and 2.
bool GameUtil::IsMask(int layerMask, int layer) {
    return (static_cast<std::uint32_t>(layerMask) & (1u << (layer & 31))) != 0;
}

engine::Vector3 GameUtil::V3RotateAround(engine::Vector3 origin, float angle) {
    return V3RotateAround(origin, angle, {0, 0, 0}, {0, 0, 1});
}

// Turns the offset from point, then adds point back: a half turn about z takes (3, 0, 0) around
// (1, 0, 0) to (-1, 0, 0).
engine::Vector3 GameUtil::V3RotateAround(engine::Vector3 origin, float angle, engine::Vector3 point, engine::Vector3 axis) {
    return point + engine::Quaternion::AngleAxis(angle, axis) * (origin - point);
}

void GameUtil::PrintByteArray(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t b : bytes) text += std::to_string(b) + ",";
    engine::Log::Info("info=" + text);
}

std::string GameUtil::Base64Encode(std::string_view str) { return Base64::Encode(Base64::Encode(str)); }

std::string GameUtil::Base64Decode(std::string_view str) {
    auto once = Base64::Decode(str);
    if (!once) return {};
    auto twice = Base64::Decode(*once);
    return twice ? *twice : std::string();
}

std::int64_t GameUtil::TotalSeconds(std::chrono::system_clock::time_point dateTime) {
    return std::chrono::duration_cast<std::chrono::seconds>(dateTime.time_since_epoch()).count();
}

bool GameUtil::IsNetworkReachability() {
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

std::vector<std::uint8_t> GameUtil::ConvertSbyteArray2byteArray(const std::vector<std::int8_t>& sbytes) {
    std::vector<std::uint8_t> out(sbytes.size());
    std::transform(sbytes.begin(), sbytes.end(), out.begin(), [](std::int8_t b) { return static_cast<std::uint8_t>(b); });
    return out;
}

int GameUtil::GetVersionInt() {
    std::string digits = engine::Application::Version();
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must parse: 1.2b leaves 12b, which stops before the end and gives 0, as does
    // a number too large for int.
    return ec == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

void GameUtil::CopyStream(std::istream& input, std::ostream& output, std::int64_t totalLength) {
    char buffer[2000];
    std::int64_t left = totalLength;
    for (;;) {
        std::int64_t want = sizeof buffer;
        // For 5000 bytes the reads want 2000, 2000 and 1000, so nothing past the length is taken
        // from the input.
        if (totalLength > 0) want = std::min<std::int64_t>(want, left);
        input.read(buffer, want);
        // A short read at the end of the input still delivers its bytes; the read after it gets 0
        // and ends the loop.
        std::streamsize got = input.gcount();
        if (got <= 0) break;
        output.write(buffer, got);
        if (totalLength == 0) break;  // a length of 0 copies one read
        if (totalLength > 0 && (left -= got) <= 0) break;
    }
    output.flush();
}

}  // namespace Halvex
