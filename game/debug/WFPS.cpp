/*
 * Averages the frame rate over an interval and draws it with the resolution and memory figures.
 * Each running frame adds its own rate to a sum; when the interval is used up, the mean becomes
 * the shown figure, goes to the log manager, and the sums start again. Drawing reads the last
 * finished mean, so the figure stays still between refreshes. Start publishes the overlay through
 * a static pointer for other code to read.
 */
#include "game/debug/WFPS.h"

#include "engine/CompositeFormat.h"
#include "engine/Gui.h"
#include "engine/Memory.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "game/core/StringUtils.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/debug/ShowLog.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/frame/log/LogManager.h"

namespace {

float Megabytes(std::size_t bytes) { return static_cast<float>(static_cast<double>(bytes) / (1024.0 * 1024.0)); }

}  // namespace

void WFPS::Start() {
    instance = this;
    _nextRefreshLeftTimeInSeconds = RefreshInterval;
}

void WFPS::Update() {
    const float dt = engine::Time::DeltaTime();
    // A paused frame (time scale 0) says nothing of the frame rate: it counts in neither sum,
    // so the first figure after a pause is as true as any other.
    if (dt <= 0) return;
    // The interval is counted in scaled time: at a time scale of 2 it passes in half a real
    // second.
    _nextRefreshLeftTimeInSeconds -= dt;
    // Dividing the time scale by the scaled frame time gives the real rate: scale 2 and 0.04
    // seconds give 50 frames per second.
    _accum += engine::Time::TimeScale() / dt;
    ++_frameCount;
    if (_nextRefreshLeftTimeInSeconds > 0) return;
    // This is the mean of the single rates, not frames over time: frames of 0.02 and 0.04 seconds
    // give 50 and 25, so 37.5.
    _fps = _accum / static_cast<float>(_frameCount);
    LogManager::Instance()->AddFPSData(_fps);
    _nextRefreshLeftTimeInSeconds = RefreshInterval;
    _accum = 0;
    _frameCount = 0;
}

void WFPS::OnGUI() {
    using engine::Gui;
    using engine::GuiLayout;
    const ::ConfigManager* configs = ManagerMediator::ConfigManager();
    float datumWidth = configs && configs->ClientConfig ? configs->ClientConfig->DatumResolution.x : 0;
    // Without a loaded client config the engine's screen width stands in, so the area never has
    // zero width for want of a config.
    if (datumWidth <= 0) datumWidth = static_cast<float>(engine::Screen::Width());
    GuiLayout::BeginArea({0, 0, static_cast<float>(static_cast<int>(datumWidth)), static_cast<float>(engine::Screen::Height())});
    GuiLayout::FlexibleSpace();
    const engine::Color green{0, 1, 0, 1};
    // The limits are exclusive: exactly 28 is yellow and exactly 20 is red. Until the first
    // interval ends the figure is 0 and shows red.
    if (_fps > 28) Gui::SetColor(green);
    else if (_fps > 20) Gui::SetColor({1, 235.0f / 255, 4.0f / 255, 1});
    else Gui::SetColor({1, 0, 0, 1});
    GuiLayout::Label("FPS:" + engine::CompositeFormat::Format("{0:F2}", _fps));
    Gui::SetColor(green);
    const engine::Vector2 resolution = ShowLog::CurrentResolution();
    const ScreenDevice* screen = ManagerMediator::ScreenDevice();
    GuiLayout::Label(StringUtils::LinkText("Resolution:", resolution.x, "*", resolution.y, " Scale:", screen ? screen->ScreenScale : 0.0f));
    Gui::SetColor(green);
    GuiLayout::Label(GetMemoryInfo());
    GuiLayout::EndArea();
    Gui::SetColor(engine::Color::white());
}

std::string WFPS::GetMemoryInfo() {
    engine::Memory::Figures heap = engine::Memory::Heap();
    return engine::CompositeFormat::Format(
        "Reserved:{0:F1}MB, Allocated:{1:F1}MB, Unused:{2:F1}MB, Assets:{3:F1}MB, Textures:{4:F1}MB", Megabytes(heap.reserved),
        Megabytes(heap.allocated), Megabytes(heap.unused), Megabytes(engine::Resources::LoadedAssetBytes()),
        Megabytes(engine::Resources::LoadedTextureBytes()));
}

void WFPS::OnDestroy() {
    // A later overlay may have taken the pointer, so this one clears it only while it is still its
    // own.
    if (instance == this) instance = nullptr;
}
