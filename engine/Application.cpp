/*
 * Reads and writes the application's facts in the world's app state; the class keeps no data of
 * its own. Most calls pass a single value through, and the platform questions are worked out from
 * the stored platform. Quit and OpenURL act by leaving a note: a flag that can be polled, and a
 * list of addresses that is also logged and written to disk.
 */
#include "engine/Application.h"

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
// Gives a reference into the world, so setters change the stored state directly.
World::AppState& A() { return World::Get().app; }
}

RuntimePlatform Application::Platform() { return A().platform; }
void Application::SetPlatform(RuntimePlatform p) { A().platform = p; }
bool Application::IsMobilePlatform() {
    return A().platform == RuntimePlatform::Android || A().platform == RuntimePlatform::IPhonePlayer;
}
// Depends on the platform alone, not on whether the application is playing.
bool Application::IsEditor() {
    auto p = A().platform;
    return p == RuntimePlatform::LinuxEditor || p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}
bool Application::IsPlaying() { return A().playing; }
void Application::SetPlaying(bool playing) { A().playing = playing; }
bool Application::IsDebugBuild() { return A().debugBuild; }
void Application::SetDebugBuild(bool debug) { A().debugBuild = debug; }
// A reference to the stored string, as with the other text getters: a later set shows through it,
// so copy it to keep the old value.
const std::string& Application::Version() { return A().version; }
void Application::SetVersion(std::string v) { A().version = std::move(v); }
const std::string& Application::Identifier() { return A().identifier; }
void Application::SetIdentifier(std::string id) { A().identifier = std::move(id); }
const std::string& Application::ProductName() { return A().productName; }
void Application::SetProductName(std::string name) { A().productName = std::move(name); }
const std::string& Application::PersistentDataPath() { return A().persistentDataPath; }
void Application::SetPersistentDataPath(std::string p) { A().persistentDataPath = std::move(p); }
const std::string& Application::TemporaryCachePath() { return A().temporaryCachePath; }
void Application::SetTemporaryCachePath(std::string p) { A().temporaryCachePath = std::move(p); }
const std::string& Application::StreamingAssetsPath() { return A().streamingAssetsPath; }
void Application::SetStreamingAssetsPath(std::string p) { A().streamingAssetsPath = std::move(p); }
const std::string& Application::DataPath() { return A().dataPath; }
void Application::SetDataPath(std::string p) { A().dataPath = std::move(p); }
int Application::TargetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
NetworkReachability Application::InternetReachability() { return A().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { A().reachability = r; }
// Raises the flag and returns at once; the caller's code goes on running.
void Application::Quit() { A().quitRequested = true; }
bool Application::IsQuitRequested() { return A().quitRequested; }

void Application::OpenURL(const std::string& url) {
    A().openedUrls.push_back(url);
    Log::Info("Open URL: " + url);
    const std::string& folder = A().persistentDataPath;
    // Without a data folder the address is still in the list and the log.
    if (folder.empty()) return;
    std::error_code ec;
    // The error code form does not throw; a folder that cannot be made shows up as a failed open
    // below.
    std::filesystem::create_directories(folder, ec);
    // Appending keeps addresses from earlier runs, and binary mode keeps the line ending the same
    // on every platform.
    std::ofstream out(std::filesystem::path(folder) / OpenedUrlFileName, std::ios::app | std::ios::binary);
    if (out) out << url << '\n';
    // Catches a failed open as well as a write the stream reports as failed.
    if (!out) Log::Error("Cannot note the opened URL in " + folder);
}

const std::vector<std::string>& Application::OpenedURLs() { return A().openedUrls; }

}  // namespace engine
