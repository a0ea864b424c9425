#pragma once
// Facts about the running application, all settable by the host and by tests.
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform {
    LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, LinuxEditor, WindowsEditor, OSXEditor, WebGLPlayer,
};
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    // Android and iPhone count as mobile.
    static bool IsMobilePlatform();
    static bool IsEditor();
    static bool IsPlaying();
    static void SetPlaying(bool playing);
    static bool IsDebugBuild();
    static void SetDebugBuild(bool debug);

    static const std::string& Version();
    static void SetVersion(std::string version);
    static const std::string& Identifier();
    static void SetIdentifier(std::string id);
    // The name the player sees (mail subjects, reports).
    static const std::string& ProductName();
    static void SetProductName(std::string name);

    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static const std::string& TemporaryCachePath();
    static void SetTemporaryCachePath(std::string path);
    static const std::string& StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    // The folder of the built content the resource store reads.
    static const std::string& DataPath();
    static void SetDataPath(std::string path);

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability r);

    // Asks the host loop to end; the quit notification follows at the end of the frame.
    static void Quit();
    static bool IsQuitRequested();

    // Hands an address to the system's browser. The desktop opens nothing: it logs the
    // address and adds it as a line to OpenedUrlFileName in the persistent data folder.
    static void OpenURL(const std::string& url);
    static constexpr const char* OpenedUrlFileName = "opened-urls.txt";
    // The addresses opened so far in this run, oldest first.
    static const std::vector<std::string>& OpenedURLs();
};

}  // namespace engine
