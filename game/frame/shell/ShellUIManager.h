#pragma once
// The start-up shell's own small UI: its canvases and camera, the loading view with its
// self-advancing bar, and the message box. The views are placed in the first scene.
#include <functional>
#include <map>
#include <string>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/core/Singleton.h"
#include "game/data/shell/ShellDataManager.h"
#include "game/ui/SortingLayerType.h"

class ShellLoadingUIView : public engine::Script {
public:
    // Progress the self-advance adds per step.
    static constexpr float Speed = 0.02f;

    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Text> Tip;

    void Show();
    void ShowTip(shell::ShellTextDictType shellTextDictType, const std::string& param = {});
    void ShowProgress(float percent, shell::ShellTextDictType shellTextDictType, const std::string& param = {});
    // The bar moves in whole percent and never passes 1.
    void UpdateProgress(float percent);
    void HideProgress();
    engine::Routine UpdateProgressSelf();
    void StartToLoadResource();
    void EndToLoadResource();

    float Progress() const { return _slider ? _slider->Value() : 0; }
    bool IsProgressShown() const { return _slider && _slider->GetSceneObject()->ActiveSelf(); }

    static void Fields(engine::FieldTable<ShellLoadingUIView>& t) {
        t.Field("_slider", &ShellLoadingUIView::_slider).Field("Tip", &ShellLoadingUIView::Tip);
    }

private:
    engine::RoutineHandle _selfRoutine;
    engine::Ref<engine::Behaviour> _selfRoutineHost;
};
ENGINE_COMPONENT(ShellLoadingUIView);

class ShellMessageBoxUIView : public engine::Script {
public:
    engine::Ref<engine::Text> Tip;
    // The box's two buttons, bound to Click when the view wakes.
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _cancelButton;
    // True for confirm.
    std::function<void(bool)> ClickAction;

    void Show(shell::ShellTextDictType textDictType, std::function<void(bool)> click);
    // An empty tip keeps the text shown before.
    void Show(const std::string& tip, std::function<void(bool)> click);
    void Hide();
    // The box stays open; the caller closes it.
    void Click(bool isConfirm);

    static void Fields(engine::FieldTable<ShellMessageBoxUIView>& t) {
        t.Field("Tip", &ShellMessageBoxUIView::Tip)
            .Field("_confirmButton", &ShellMessageBoxUIView::_confirmButton)
            .Field("_cancelButton", &ShellMessageBoxUIView::_cancelButton);
    }

protected:
    void Awake() override;
};
ENGINE_COMPONENT(ShellMessageBoxUIView);

namespace shell {

class UIManager : public Singleton<UIManager> {
public:
    std::map<std::string, engine::Ref<engine::Canvas>> Canvases;
    engine::Ref<ShellLoadingUIView> ShellLoadingUiView;
    engine::Ref<ShellMessageBoxUIView> ShellMessageBoxUiView;

    void Init(engine::SceneObject* uiCanvasGo, ShellLoadingUIView* shellLoadingUiView,
              ShellMessageBoxUIView* shellMessageBoxView);
    void InitCanvas(engine::SceneObject* uiCanvases);
    // Null for a value that names no layer or a layer without a canvas (logged).
    engine::Canvas* GetCanvas(SortingLayerType sortingLayerType) const;
    engine::Camera* UICamera() const { return _uiCamera.Get(); }
    void SetUICamera(engine::Camera* camera) { _uiCamera = camera; }

private:
    friend class Singleton<UIManager>;
    UIManager() = default;

    engine::Ref<engine::Camera> _uiCamera;
};

}  // namespace shell
