#pragma once
// Fonts by resource path. The path's extension becomes "ttf" when it names a SimH font, else
// "fontsettings"; the store finds the font of that name whatever its kind.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Font.h"
#include "engine/Object.h"
#include "game/assets/loaders/RAssetFileLoader.h"

class RFontAssetFileLoader : public RAssetFileLoader<engine::Font> {
public:
    static std::shared_ptr<RFontAssetFileLoader> Load(const std::string& resourcePath, AssetFileLoadedCallback callback,
                                                      bool isReleaseAfterComplete, LoaderMode loaderMode) {
        return LoadAs<RFontAssetFileLoader>(resourcePath, std::move(callback), isReleaseAfterComplete, loaderMode);
    }

protected:
    void AfterInit(const LoaderArgs& args) override;
};

namespace engine {
class Text;
class Transform;
}  // namespace engine

class RFontLoader : public AbstractResourceLoader {
public:
    using Callback = std::function<void(bool isOk, std::shared_ptr<engine::Font> font)>;

    // Loads the font into the label (its previous font given back first); completeAction runs
    // once the label has it. The label keeps one counted reference until ReleaseFont.
    static void SetFont(engine::Text* label, const std::string& resourcePath, std::function<void()> completeAction);
    // Takes the label's font away and gives its reference back.
    static void ReleaseFont(engine::Text* label);
    // ReleaseFont for every label in the subtree, inactive ones included.
    static void ReleaseAllFonts(engine::Transform* transform);
    static void ResetForTests();

    // The callback runs exactly once, also on failure.
    static std::shared_ptr<RFontLoader> Load(const std::string& resourcePath, Callback callback, bool isReleaseAfterComplete);
    static std::string FontPathOf(const std::string& resourcePath);

    std::shared_ptr<engine::Font> Font() const { return ResultObject.AssetAs<engine::Font>(); }
    float Progress() const override { return AssetLoader ? AssetLoader->Progress() : 0.0f; }
    std::shared_ptr<RFontAssetFileLoader> AssetLoader;

protected:
    void AfterInit(const LoaderArgs& args) override;
    void DoDispose() override;

private:
    struct Entry {
        engine::Ref<engine::Text> label;
        std::shared_ptr<RFontLoader> loader;
    };
    // By the label's instance id, so a destroyed label's entry can never be taken for a new one.
    static inline std::map<std::int32_t, Entry> _loaded;
};
