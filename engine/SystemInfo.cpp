#include "engine/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {
namespace {

std::mutex g_mutex;
std::optional<DeviceFacts> g_facts;

DeviceFacts FromHost() {
    DeviceFacts f;
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) == 0) f.deviceName = host;
    // A stable id of this machine, as phones have one.
    std::ifstream id("/etc/machine-id");
    std::getline(id, f.deviceUniqueIdentifier);
    utsname u{};
    if (uname(&u) == 0) {
        f.operatingSystem = std::string(u.sysname) + " " + u.release;
        f.deviceModel = u.machine;
        f.processorType = u.machine;
    }
    f.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) f.systemMemorySize = static_cast<int>(pages / 1024 * pageSize / 1024);
    return f;
}

}  // namespace

DeviceFacts SystemInfo::Facts() {
    std::lock_guard lock(g_mutex);
    if (!g_facts) g_facts = FromHost();
    return *g_facts;
}

void SystemInfo::SetFacts(DeviceFacts facts) {
    std::lock_guard lock(g_mutex);
    g_facts = std::move(facts);
}

void SystemInfo::Reset() {
    std::lock_guard lock(g_mutex);
    g_facts.reset();
}

}  // namespace engine
