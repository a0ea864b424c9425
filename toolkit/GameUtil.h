#pragma once
// Game-side odds and ends: safe indexing, list merging and shuffling, guarded calls, screen
// scaling, rotation about a point, layer masks, Base64 texts, versions and stream copies.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Rect.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "engine/Vector.h"
#include "toolkit/EnumNames.h"

namespace Halvex {

class GameUtil {
public:
    // The element at `index`, or the type's default when there is none.
    template <class T>
    static T GetIndex(const std::vector<T>* arr, int index) {
        if (!arr || index < 0 || index >= static_cast<int>(arr->size())) return T{};
        return (*arr)[static_cast<std::size_t>(index)];
    }
    // Every item of the arrays in order, each once (the first occurrence kept).
    template <class T>
    static std::vector<T> CombineArray2List(const std::vector<std::vector<T>>& srcLists) {
        std::vector<T> out;
        for (const auto& list : srcLists)
            for (const T& item : list)
                if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
        return out;
    }
    // Shuffles in place with a time-seeded generator: position i swaps with a j drawn from
    // 0 .. count - 2 (the last position is never drawn).
    template <class T>
    static std::vector<T>& ListRandom(std::vector<T>& myList) {
        std::mt19937 generator(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        const int count = static_cast<int>(myList.size());
        for (int i = 0; i < count; ++i) {
            int j = count > 1 ? std::uniform_int_distribution<int>(0, count - 2)(generator) : 0;
            if (i != j) std::swap(myList[i], myList[j]);
        }
        return myList;
    }

    // The callback's result; the default value when there is none or it throws.
    template <class R>
    static R TryCatchAction(const std::function<R()>& callback) {
        if (!callback) return R{};
        try {
            return callback();
        } catch (...) {
            return R{};
        }
    }
    // Runs the action; when it throws, its message goes to `failCallBack`.
    static void TryCatchAction(const std::function<void()>& callback,
                               const std::function<void(const std::string&)>& failCallBack);

    // The number / the names of the members of the enum, as it registered them; 0 / none for a
    // type that is no enum (or registered no names).
    template <class T>
    static int GetEnumCount() {
        if constexpr (NamedEnum<T>) return static_cast<int>(GameEnumTable(static_cast<T*>(nullptr)).Names().size());
        else return 0;
    }
    template <class T>
    static std::optional<std::vector<std::string>> GetEnumStrs() {
        if constexpr (NamedEnum<T>) return GameEnumTable(static_cast<T*>(nullptr)).Names();
        else return std::nullopt;
    }
    static bool isDebugBuild();
    static engine::Vector2 ScaleVector(engine::Vector2 origin, engine::Vector2 scale);
    // From a 1080 x 1920 design to the screen.
    static engine::Vector2 ConvertSize(engine::Vector2 origin);
    // value / 1280 of the screen height, truncated.
    static int ReviseValuesY(float value);
    // The whole screen, (0, 0, width, height).
    static engine::Rect GetSafeArea();
    static bool IsMask(int layerMask, int layer);
    static engine::Vector3 V3RotateAround(engine::Vector3 origin, float angle);
    static engine::Vector3 V3RotateAround(engine::Vector3 origin, float angle, engine::Vector3 point, engine::Vector3 axis);

    // True for no arrays; else whether all have one length.
    template <class... A>
    static bool CheckArrayLengthEqual(const A&... args) {
        if constexpr (sizeof...(args) == 0) {
            return true;
        } else {
            const std::size_t sizes[] = {args.size()...};
            for (std::size_t s : sizes)
                if (s != sizes[0]) return false;
            return true;
        }
    }

    // Logs "info=" and each byte in decimal followed by ",".
    static void PrintByteArray(const std::vector<std::uint8_t>& bytes);
    // The object's render layer; on its renderer the sorting layer and, when not negative, the
    // sorting order; each child i the same with the order sourtingOrder * 2 + i.
    static void SetLayer(engine::SceneObject* obj, int layer, const std::string& sourtingLayer, int sourtingOrder);
    // A sprite over the whole texture, pivot (0, 0); null for no texture.
    static std::shared_ptr<engine::Sprite> TextureToSprite(const std::shared_ptr<engine::Texture2D>& texture);
    // Base64 applied twice over the UTF-8 text, and back; the empty text for a text that
    // does not decode.
    static std::string Base64Encode(std::string_view str);
    static std::string Base64Decode(std::string_view str);
    // Seconds since 1970-01-01 00:00 UTC, truncated.
    static std::int64_t TotalSeconds(std::chrono::system_clock::time_point dateTime);
    static bool IsNetworkReachability();
    static std::vector<std::uint8_t> ConvertSbyteArray2byteArray(const std::vector<std::int8_t>& sbytes);
    // The app version without its dots, as a number (1.2.3 gives 123); 0 when it is none.
    static int GetVersionInt();
    // Adds every scene file of the folder (and of its sub-folders when asked) as its path from
    // "Assets/" on, with "/" separators.
    static void GetDirs(const std::string& dirPath, std::vector<std::string>& dirs, bool searchSubFolder);
    // Copies through a 2000-byte buffer: `totalLength` bytes when positive (fewer if the
    // input ends), everything when negative, one read when 0; then flushes.
    static void CopyStream(std::istream& input, std::ostream& output, std::int64_t totalLength);
};

}  // namespace Halvex
