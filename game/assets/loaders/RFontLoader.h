#pragma once
// Fonts by resource path. The path's extension becomes "ttf" when it names a SimH font, else
// "fontsettings"; the store finds the font of that name whatever its kind.
#include <memory>
#include <string>

#include "engine/Font.h"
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

class RFontLoader : public AbstractResourceLoader {
public:
    using Callback = std::function<void(bool isOk, std::shared_ptr<engine::Font> font)>;

    // The callback runs exactly once, also on failure.
    static std::shared_ptr<RFontLoader> Load(const std::string& resourcePath, Callback callback, bool isReleaseAfterComplete);
    static std::string FontPathOf(const std::string& resourcePath);

    std::shared_ptr<engine::Font> Font() const { return ResultObject.AssetAs<engine::Font>(); }
    float Progress() const override { return AssetLoader ? AssetLoader->Progress() : 0.0f; }
    std::shared_ptr<RFontAssetFileLoader> AssetLoader;

protected:
    void AfterInit(const LoaderArgs& args) override;
    void DoDispose() override;
};
