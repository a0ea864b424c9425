#pragma once
// A tank model's paint scheme: the texture at a path loaded and put into a renderer's material
// as its main texture. The loader of the current scheme is held until the next change or the
// helper's end; a change that a newer one replaced while it loaded sets nothing, so the newest
// scheme is the one shown. The paint-scheme shader's property and keyword names are declared
// for the callers that set them.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "engine/Vector.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"

class TuZhuangHelper : public engine::Script {
public:
    static constexpr const char* MainTexName = "_MainTex";
    static constexpr const char* BlendTexName = "_BlendTex";
    static constexpr const char* IllumFactorName = "_IllumFactor";
    static constexpr const char* MainTexSaturationAmountName = "_MainTexSaturationAmount";
    static constexpr const char* BlendSaturationAmountName = "_BlendSaturationAmount";
    static constexpr const char* MainTexNonDangBanSaturationAmountName = "_MainTexNonDangBanSaturationAmount";
    static constexpr const char* DeadKeyword = "DEAD_ON";
    static constexpr const char* TuZhuangKeyword = "TUZHUANG_ON";
    static constexpr const char* LightKeyword = "LIGHT_ON";
    static constexpr const char* LightTexName = "_LightTex";
    static constexpr const char* LightPowerName = "_LightPower";
    static constexpr const char* LightColorName = "_LightColor";
    static constexpr const char* LightIntervalName = "_LightInterval";
    static constexpr const char* LightDurationName = "_LightDuration";
    static constexpr const char* LightSpeedXName = "_LightSpeedX";
    static constexpr const char* LightSpeedYName = "_LightSpeedY";
    static constexpr const char* LightOffSetXName = "_LightOffSetX";
    static constexpr const char* LightOffSetYName = "_LightOffSetY";

    // The values of the paint-scheme shader's properties.
    struct ShaderData {
        bool IsShowLight = false;
        bool IsDead = false;
        float IllumFactor = 0;
        float MainSaturationAmount = 0;
        float BlendSaturationAmount = 0;
        float MainNonDangBanSaturationAmount = 0;
        std::string TuZhuangPath;
        engine::Vector2 BlendTexTiling;
        engine::Vector2 LightTexTiling;
        float LightPower = 0;
        engine::Color LightColor;
        float LightInterval = 0;
        float LightDuration = 0;
        float LightSpeedX = 0;
        float LightSpeedY = 0;
        float LightOffSetX = 0;
        float LightOffSetY = 0;
    };

    // Loads the texture at the path and makes it the renderer's main texture; nothing without
    // a renderer or a path.
    void ChangeTuZhuang(engine::Renderer* baseRenderer, const std::string& texturePath);

    const std::shared_ptr<RTextureLoader>& TuZhuangTextureLoader() const { return _tuZhuangTextureLoader; }

    static void Fields(engine::FieldTable<TuZhuangHelper>& t) { (void)t; }

protected:
    void OnDestroy() override;

private:
    static engine::Routine ChangeTuZhuangAsync(engine::Ref<TuZhuangHelper> self, engine::Ref<engine::Renderer> baseRenderer,
                                               std::string texturePath);

    std::shared_ptr<engine::Texture2D> _defaultBlendTex;
    std::shared_ptr<RTextureLoader> _tuZhuangTextureLoader;
};
ENGINE_COMPONENT(TuZhuangHelper);
