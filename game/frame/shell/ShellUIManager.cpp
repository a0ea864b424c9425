/*
 * Drives the shell's loading bar and message box and prepares its canvases. The bar advances by
 * itself in a routine on the entrance root until it is full or EndToLoadResource stops it. The
 * message box passes its button clicks to the one callback given with the latest Show. UIManager
 * collects the canvases by name, fits cameras and scalers to the hub's screen device, and so needs
 * the hub initialised first.
 */
#include "game/frame/shell/ShellUIManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "game/core/TransformHelper.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/shell/ShellClientSDKManager.h"

namespace {

bool IsDefined(shell::ShellTextDictType type) { return EnumTableOf<shell::ShellTextDictType>().NameOf(type) != nullptr; }

void SetShown(engine::Component* c, bool shown) {
    if (c) c->GetSceneObject()->SetActive(shown);
}

}  // namespace

// Brings the view up with its tip but with the bar emptied and hidden; ShowProgress is what
// reveals the bar.
void ShellLoadingUIView::Show() {
    GetSceneObject()->SetActive(true);
    SetShown(Tip.Get(), true);
    if (_slider) {
        _slider->SetValue(0);
        SetShown(_slider.Get(), false);
    }
}

void ShellLoadingUIView::ShowTip(shell::ShellTextDictType shellTextDictType, const std::string&) {
    if (IsDefined(shellTextDictType)) SetShown(Tip.Get(), true);
}

void ShellLoadingUIView::ShowProgress(float percent, shell::ShellTextDictType shellTextDictType, const std::string&) {
    // A value outside the enum's table leaves the bar as it was, both its visibility and its
    // progress.
    if (!IsDefined(shellTextDictType)) return;
    SetShown(_slider.Get(), true);
    UpdateProgress(percent);
}

void ShellLoadingUIView::UpdateProgress(float percent) {
    if (!_slider) return;
    // Single precision, as the bar always stepped: 0.02 steps land on 9 % and 11 % on the way.
    float whole = std::trunc(percent * 100.0f);
    // For example, 0.555 becomes 55 and sets 0.55, while 1.3 becomes 130, is cut to 100 and sets
    // 1.
    _slider->SetValue(std::min(whole, 100.0f) / 100.0f);
}

void ShellLoadingUIView::HideProgress() { SetShown(_slider.Get(), false); }

engine::Routine ShellLoadingUIView::UpdateProgressSelf() {
    for (;;) {
        if (!_slider) co_return;
        // The next step starts from the slider's own value, so a value set from elsewhere is
        // carried on from, and the rounding down of one step goes into the next.
        UpdateProgress(_slider->Value() + Speed);
        if (_slider->Value() >= 1.0f) {
            HideProgress();
            co_return;
        }
        co_await engine::EndOfFrame{};
    }
}

void ShellLoadingUIView::StartToLoadResource() {
    // Resets the bar first, because the routine counts on from whatever the slider holds.
    ShowProgress(0, shell::ShellTextDictType::LoadingResource);
    // The host is kept beside the handle because the entrance root may be another object by the
    // time the routine is stopped.
    _selfRoutineHost = ContextEntranceUtils::EntranceRoot();
    _selfRoutine = ContextEntranceUtils::StaticStartRoutine(UpdateProgressSelf(), "UpdateProgressSelf");
}

void ShellLoadingUIView::EndToLoadResource() {
    // The routine runs on the root that was the entrance when it started: the shell.
    if (engine::Behaviour* host = _selfRoutineHost.Get()) host->StopRoutine(_selfRoutine);
    UpdateProgress(1);
}

void ShellMessageBoxUIView::Awake() {
    if (_confirmButton) _confirmButton->onClick += engine::Event<>::Handler::WithToken(this, [this] { Click(true); });
    if (_cancelButton) _cancelButton->onClick += engine::Event<>::Handler::WithToken(this, [this] { Click(false); });
}

void ShellMessageBoxUIView::Show(shell::ShellTextDictType textDictType, std::function<void(bool)> click) {
    Show(shell::DataManager::Instance()->GetShellTextString(textDictType), std::move(click));
}

void ShellMessageBoxUIView::Show(const std::string& tip, std::function<void(bool)> click) {
    // Replaces the callback of the previous Show, so an unanswered earlier question never hears of
    // a click.
    ClickAction = std::move(click);
    GetSceneObject()->SetActive(true);
    if (!tip.empty() && Tip) Tip->SetText(tip);
}

void ShellMessageBoxUIView::Hide() { GetSceneObject()->SetActive(false); }

void ShellMessageBoxUIView::Click(bool isConfirm) {
    if (ClickAction) ClickAction(isConfirm);
}

namespace shell {

void UIManager::Init(engine::SceneObject* uiCanvasGo, ShellLoadingUIView* shellLoadingUiView,
                     ShellMessageBoxUIView* shellMessageBoxView) {
    LogManager::Log("UI Start Command");
    InitCanvas(uiCanvasGo);
    ShellLoadingUiView = shellLoadingUiView;
    ShellMessageBoxUiView = shellMessageBoxView;
}

void UIManager::InitCanvas(engine::SceneObject* uiCanvases) {
    if (!uiCanvases) {
        LogManager::LogError("UICanvasGo错误");
        return;
    }
    try {
        for (engine::Canvas* canvas : uiCanvases->GetComponentsInChildren<engine::Canvas>(true)) {
            engine::Transform* parent = canvas->GetTransform()->Parent();
            // Takes only direct children; a canvas nested deeper, or one on the root object
            // itself, is no layer of its own.
            if (!parent || parent->GetSceneObject() != uiCanvases) continue;
            const std::string& name = canvas->GetSceneObject()->Name();
            // Two layers with one name would make GetCanvas ambiguous. The throw goes to the
            // handler below, so the cameras and scalers are then left unset, while canvases
            // already added stay in the map.
            if (!Canvases.emplace(name, canvas).second) throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
        }
        ShellClientSDKManager* hub = ShellClientSDKManager::Instance();
        std::shared_ptr<::ScreenDevice> screen = hub ? hub->ScreenDevice : nullptr;
        if (hub && hub->SceneCamera && screen) hub->SceneCamera->rect = screen->CameraRect;
        _uiCamera = TransformHelper::GetComponentByName<engine::Camera>(uiCanvases->GetTransform(), "UI2DCamera");
        if (_uiCamera && screen) _uiCamera->rect = screen->CameraRect;
        for (auto& [name, canvas] : Canvases) {
            if (!canvas || !screen) continue;
            if (auto* scaler = canvas->GetSceneObject()->GetComponent<engine::CanvasScaler>())
                scaler->matchWidthOrHeight = screen->MatchWidthOrHeight;
        }
    } catch (const std::exception& e) {
        LogManager::LogException(e);
    }
}

engine::Canvas* UIManager::GetCanvas(SortingLayerType sortingLayerType) const {
    const std::string* name = EnumTableOf<SortingLayerType>().NameOf(sortingLayerType);
    if (!name) return nullptr;
    auto it = Canvases.find(*name);
    // A canvas destroyed after InitCanvas still has its entry, so the reference is tested as well
    // as the key.
    if (it == Canvases.end() || !it->second) {
        LogManager::LogError("Can't find canvas of ", *name);
        return nullptr;
    }
    return it->second.Get();
}

}  // namespace shell
